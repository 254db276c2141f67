"""Tests of tools/check_config.py on a small configuration and asset tree: a consistent one
passes, and each kind of broken link between records or to the built files is reported."""
import copy
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools")]

import check_config  # noqa: E402

ITEM = {"ID": 0, "scene": 0, "IconResID": "{1}", "SoundID": "{-1,105,-1,-1}", "AniID": "{1,0,1,1}"}
CONFIG = {
    "Item": [ITEM],
    "Monster": [{"SceneID": 0, "Type": 0, "ID": 1, "ItemType": "{0}", "DefaultPic": "res/spa/foam.png",
                 "BrushImg": "NA", "AniID": 0}],
    "ItemSubMenu": [{"ID": 1, "Icon": "res/spa/icon.png", "Image": "res/camera/bg_", "ItemImage": "toufa01",
                     "MissionIcon": "NA"}],
    "Ani": [{"ID": 1, "FilePath": "res/spa/Ani_tool.csb", "FileName": "NA", "AniName": "hit"}],
}
FILES = ["res/spa/foam.png", "res/spa/icon.png", "res/camera/bg_1.png", "res/camera/bg_2.png", "res/Sound/android/five.ogg"]


class CheckConfigTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        self.assets = self.root / "assets"
        for name in FILES:
            (self.assets / name).parent.mkdir(parents=True, exist_ok=True)
            (self.assets / name).write_bytes(b"")
        layout = {"root": {"type": "Node"}, "timeline": {"animations": [{"name": "hit", "start": 0, "end": 10}]}}
        (self.assets / "res/spa/Ani_tool.csb").write_text(json.dumps(layout))
        self.sounds = self.root / "sounds.json"
        self.sounds.write_text(json.dumps({"sounds": [{"id": 5, "path": "res/Sound/android/five.ogg"}]}))
        # Only room 0, tool 0 is asked for by this fixture.
        self.rooms = check_config.ROOM_TOOLS
        check_config.ROOM_TOOLS = {0: [0]}

    def tearDown(self):
        check_config.ROOM_TOOLS = self.rooms
        self.temp.cleanup()

    def problems(self, config):
        folder = self.root / "config"
        folder.mkdir(exist_ok=True)
        for name, records in config.items():
            (folder / f"{name}.json").write_text(json.dumps(records))
        return check_config.check(folder, self.assets, self.sounds)

    def test_a_consistent_configuration_passes(self):
        self.assertEqual(self.problems(CONFIG), [])

    def test_broken_links_are_reported(self):
        def changed(file, field, value, index=0):
            config = copy.deepcopy(CONFIG)
            config[file][index][field] = value
            return config

        cases = {
            "blemish picture": (changed("Monster", "DefaultPic", "res/spa/none.png"), "DefaultPic res/spa/none.png is not built"),
            "backdrop half": (changed("ItemSubMenu", "Image", "res/camera/other_"), "res/camera/other_1.png is not built"),
            "layout": (changed("Ani", "FilePath", "res/spa/Ani_none.csb"), "layout res/spa/Ani_none.csb is not built"),
            "animation name": (changed("Ani", "AniName", "touch"), "no timeline animation 'touch'"),
            "skeleton": (changed("Ani", "FileName", "res/spa/none.json"), "skeleton res/spa/none.json is not built"),
            "sound id": (changed("Item", "SoundID", "{-1,7,-1,-1}"), "SoundID 7 names no sound"),
            "sub-menu entry": (changed("Item", "IconResID", "{1,9}"), "sub-menu entry 9 has no ItemSubMenu record"),
            "short AniID": (changed("Item", "AniID", "{1,0,1}"), "lists 3 animations"),
            "AniID record": (changed("Item", "AniID", "{1,0,4,1}"), "animation 4 has no Ani record"),
            "blemish tool": (changed("Monster", "ItemType", "{0,3}"), "tool 3 has no Item record"),
            "room tool": (changed("Item", "scene", 1), "room 0: tool 0 has no Item record of that room"),
        }
        for name, (config, words) in cases.items():
            with self.subTest(name):
                problems = self.problems(config)
                self.assertTrue(any(words in line for line in problems), problems)


if __name__ == "__main__":
    unittest.main()
