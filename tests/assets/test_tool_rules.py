"""Tests of the tools' optional rules in Item.json (the config stage): absent members read as
their defaults, and values the tools could not use are refused naming the record."""
import copy
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools")]

import assetlib  # noqa: E402
from assetlib import AssetError  # noqa: E402

config = assetlib.load_stage(SOURCE / "tools" / "stages" / "config.py")


class ToolRulesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = Path(self.folder.name)
        for name in config.FILES:
            (self.root / name).write_bytes((SOURCE / "assets" / "Config" / name).read_bytes())
        self.items = json.loads((self.root / "Item.json").read_text())

    def tearDown(self):
        self.folder.cleanup()

    def check_with(self, tool, **members):
        items = copy.deepcopy(self.items)
        record = next(item for item in items if item["ID"] == tool)
        record.update(members)
        (self.root / "Item.json").write_text(json.dumps(items))
        config.check_all(self.root)

    def test_the_shipped_rules_pass_and_absent_members_are_their_defaults(self):
        self.check_with(0)
        records = config.check_records("Item.json", self.items, config.SCHEMAS["Item.json"], config.OPTIONAL["Item.json"])
        by_id = {record["ID"]: record for record in records}
        self.assertEqual(by_id[0]["Consumable"], 1)
        self.assertEqual(by_id[0]["IgnoresShown"], [-1])
        self.assertEqual(by_id[7]["IgnoresHidden"], [5])
        self.assertEqual(by_id[4]["Consumable"], 0)
        self.assertEqual(by_id[4]["IgnoresShown"], [])

    def test_rules_the_tools_could_not_use_are_refused(self):
        cases = [
            (9, {"Consumable": 1}, "record ID 9: only tools (0, 2, 6)"),
            (1, {"BrushesHair": 2}, "record ID 1: BrushesHair is 0 or 1"),
            (7, {"IgnoresShown": "{-1,6}"}, "record ID 7: IgnoresShown is {-1}"),
            (7, {"IgnoresHidden": "{40}"}, "record ID 7: IgnoresHidden: blemish types are 0-39"),
            (7, {"IgnoresHidden": "5"}, "'IgnoresHidden' must be an integer list"),
            (13, {"HidesAniAfterHit": True}, "'HidesAniAfterHit' must be a 32-bit JSON integer"),
            (18, {"ClearFace": 1}, "unknown member 'ClearFace'"),
        ]
        for tool, members, message in cases:
            with self.subTest(members=members):
                with self.assertRaises(AssetError) as caught:
                    self.check_with(tool, **members)
                self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
