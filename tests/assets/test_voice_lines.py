"""Tests of the voices stage: a spoken line for every reaction and for both
texts of every dialog record, broken records refused with their place named,
and the lines of records that are gone removed."""
import json
import os
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools"), str(SOURCE / "tools" / "audio")]

import assetlib  # noqa: E402
from assetlib import AssetContext, AssetError  # noqa: E402

VOICES = {
    "reactions": [{"name": "ouch", "text": "Ouch!"}],
    "dialog": {"table": "Config/DialogTable.json", "keys": ["Dialog1", "Dialog2"]},
}
RECORDS = [
    {"ID": 1, "Dialog1": "Hi!", "Dialog2": "Hello!"},
    {"ID": 7, "Dialog1": "Something sparkly!", "Dialog2": "This one, please!"},
]


@unittest.skipUnless(shutil.which("espeak-ng") and shutil.which("oggenc") and shutil.which("sox"),
                     "needs espeak-ng, sox and oggenc")
class VoicesStageTest(unittest.TestCase):
    def setUp(self):
        self.stage = assetlib.load_stage(SOURCE / "tools" / "stages" / "voices.py")
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        (self.root / "assets" / "sound").mkdir(parents=True)
        (self.root / "assets" / "Config").mkdir()
        shutil.copy(SOURCE / "assets" / "sound" / "sounds.json", self.root / "assets" / "sound")

    def tearDown(self):
        self.temp.cleanup()

    def build(self, records, voices=VOICES):
        (self.root / "assets" / "sound" / "voices.json").write_text(json.dumps(voices))
        (self.root / "assets" / "Config" / "DialogTable.json").write_text(json.dumps(records))
        ctx = AssetContext(root=self.root, out=self.root / "out", jobs=1)
        self.stage.build(ctx)
        ctx.save_state()
        return ctx.out

    def test_every_dialog_text_and_reaction_gets_its_line_and_gone_records_lose_theirs(self):
        out = self.build(RECORDS)
        for record in RECORDS:
            for line in (1, 2):
                path = out / self.stage.dialog_path(record["ID"], line)
                self.assertTrue(path.is_file(), path)
                self.assertEqual(path.read_bytes()[:4], b"OggS")
        self.assertTrue((out / self.stage.reaction_path("ouch")).is_file())

        out = self.build(RECORDS[1:])
        self.assertFalse((out / self.stage.dialog_path(1, 1)).exists(), "the line of a removed record stays")
        self.assertTrue((out / self.stage.dialog_path(7, 2)).is_file())

    def test_broken_sources_are_refused_naming_the_place(self):
        cases = {
            "a record without its second text": ([{"ID": 3, "Dialog1": "Hi!"}], VOICES, "ID 3, Dialog2"),
            "a blank text": ([{"ID": 3, "Dialog1": " ", "Dialog2": "Hi"}], VOICES, "ID 3, Dialog1"),
            "two records of one ID": (RECORDS + [RECORDS[0]], VOICES, "record 3"),
            "a reaction without a name": (RECORDS, dict(VOICES, reactions=[{"text": "Hi"}]), "reaction 1"),
        }
        for name, (records, voices, place) in cases.items():
            with self.subTest(name):
                with self.assertRaises(AssetError) as raised:
                    self.build(records, voices)
                self.assertIn(place, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
