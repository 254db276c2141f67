"""Tests of the pack stage: the built tree as one zip that Python's own zip reader takes, every
entry stored under "assets/", its data on a 4-byte boundary, the same tree giving the same bytes,
and a tree that changes rewriting it."""
import os
import struct
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools")]

import assetlib  # noqa: E402
from assetlib import AssetContext  # noqa: E402


class PackStageTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        self.out = self.root / "assets"
        self.stage = assetlib.load_stage(SOURCE / "tools" / "stages" / "zzz_pack.py")
        self.files = {
            "res/Config/item.json": b'{"id": 1}',
            "res/logo/a.png": bytes(range(256)) * 3,
            "res/empty.txt": b"",
            "res/deep/er/name with space.plist": b"<plist/>",
        }
        for name, data in self.files.items():
            path = self.out / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
        (self.out / "contact_sheet.png").write_bytes(b"not in the pack")
        (self.out / "res" / ".hidden").write_bytes(b"not in the pack")

    def tearDown(self):
        self.temp.cleanup()

    def build(self):
        self.stage.build(AssetContext(root=SOURCE, out=self.out, jobs=1))
        return self.out.with_name("assets.zip")

    def test_every_file_of_res_is_a_stored_aligned_entry_under_assets(self):
        pack = self.build()
        data = pack.read_bytes()
        with zipfile.ZipFile(pack) as archive:
            self.assertIsNone(archive.testzip())
            names = archive.namelist()
            self.assertEqual(names, sorted("assets/" + name for name in self.files))
            for info in archive.infolist():
                self.assertEqual(info.compress_type, zipfile.ZIP_STORED)
                self.assertEqual(archive.read(info), self.files[info.filename[len("assets/"):]])
                name_length, extra_length = struct.unpack_from("<HH", data, info.header_offset + 26)
                start = info.header_offset + 30 + name_length + extra_length
                self.assertEqual(start % 4, 0, info.filename)
                self.assertEqual(data[start : start + info.file_size], self.files[info.filename[len("assets/"):]])

    def test_the_same_tree_gives_the_same_bytes_and_a_change_rewrites_the_pack(self):
        pack = self.build()
        first = pack.read_bytes()
        stamp = pack.stat().st_mtime_ns
        os.utime(self.out / "res" / "logo" / "a.png")
        self.assertEqual(self.build().read_bytes(), first)
        self.assertEqual(pack.stat().st_mtime_ns, stamp, "not rewritten")
        (self.out / "res" / "logo" / "a.png").unlink()
        with zipfile.ZipFile(self.build()) as archive:
            self.assertNotIn("assets/res/logo/a.png", archive.namelist())


if __name__ == "__main__":
    unittest.main()
