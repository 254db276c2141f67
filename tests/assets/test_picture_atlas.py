"""Tests of the picture atlas stage: which pictures are packed and which keep their own file,
the pages' pixels and extruded edges, the map, incremental rebuilds and clean-up."""
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools")]

import assetlib  # noqa: E402
from assetlib import AssetContext  # noqa: E402
from atlas import pngio  # noqa: E402

EXTRUDE = 2


def pattern(width, height, seed):
    """A picture with a different colour in every pixel, half transparent at the right edge."""
    image = pngio.Image(width, height)
    for y, row in enumerate(image.rows):
        for x in range(width):
            row[x * 4 : x * 4 + 4] = bytes([(seed * 40 + x * 9) % 256, (y * 13 + seed) % 256, 200, 128 if x == width - 1 else 255])
    return image


class PictureAtlasStageTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        self.out = self.root / "out"
        self.res = self.out / "res"
        self.stage = assetlib.load_stage(SOURCE / "tools" / "stages" / "zz_picture_atlas.py")
        self.pictures = {
            "res/room/a.png": pattern(12, 9, 1),
            "res/room/b.png": pattern(30, 5, 2),
            "res/room/deep/c.png": pattern(7, 7, 3),
            "res/common/d.png": pattern(16, 16, 4),
            "res/room/board.png": pattern(20, 20, 5),  # a painting board's picture
            "res/room/overlay_2.png": pattern(20, 20, 6),  # the second picture of an overlay board
            "res/room/background.png": pattern(800, 700, 7),  # more than an eighth of a page
            "res/room/skel.png": pattern(32, 32, 8),  # a skeleton's page
            "res/room/skel_part.png": pattern(10, 10, 9),  # packed into that skeleton only
            "res/room/skel_named.png": pattern(10, 10, 10),  # packed into it, and named by a layout
        }
        for name, image in self.pictures.items():
            (self.out / name).parent.mkdir(parents=True, exist_ok=True)
            pngio.write(image, self.out / name)
        (self.res / "room" / "skel.atlas").write_text("page skel.png 32 32\nregion part 0 0 10 10\n")
        (self.res / "room.csb").write_text(json.dumps({"image": "res/room/skel_named.png"}))
        config = self.res / "Config"
        config.mkdir()
        (config / "Monster.json").write_text(json.dumps([
            {"ID": 1, "DefaultPic": "res/room/board.png", "GraphicsBoardMode": 0, "ItemType": "{1}"},
            {"ID": 2, "DefaultPic": "res/room/board.png", "GraphicsBoardMode": 5, "ItemType": "{2}"},
            {"ID": 3, "DefaultPic": "res/room/a.png", "GraphicsBoardMode": -1, "ItemType": "{1}"},
        ]))
        (config / "Item.json").write_text(json.dumps([{"ID": 1, "IconResID": "{}"}, {"ID": 2, "IconResID": "{7}"}]))
        (config / "ItemSubMenu.json").write_text(json.dumps([{"ID": 7, "Image": "res/room/overlay_2.png"}]))
        (self.out / ".skeletons").mkdir()
        (self.out / ".skeletons" / "pictures.json").write_text(
            json.dumps(["res/room/skel_part.png", "res/room/skel_named.png"]))

    def tearDown(self):
        self.temp.cleanup()

    def build(self):
        ctx = AssetContext(root=self.root, out=self.out, jobs=1)
        self.stage.build(ctx)
        ctx.save_state()

    def read_map(self):
        pages, regions = {}, {}
        page = None
        for line in (self.res / "atlas" / "pictures.atlas").read_text().splitlines():
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if fields[0] == "page":
                page = fields[1]
                pages[page] = (int(fields[2]), int(fields[3]))
            else:
                regions[fields[1]] = (page, *map(int, fields[2:]))
        return pages, regions

    def test_each_area_is_packed_and_the_rules_keep_the_others_apart(self):
        self.build()
        pages, regions = self.read_map()
        self.assertEqual(sorted(pages), ["common.png", "room.png"])
        self.assertEqual(sorted(regions), ["res/common/d.png", "res/room/a.png", "res/room/b.png",
                                           "res/room/deep/c.png", "res/room/skel_named.png"])
        self.assertEqual({name: region[0] for name, region in regions.items()}["res/room/deep/c.png"], "room.png")
        standalone = json.loads((self.out / ".picture_atlas" / "standalone.json").read_text())
        self.assertEqual(standalone, {
            "res/room/background.png": "large",
            "res/room/board.png": "board picture",
            "res/room/overlay_2.png": "board picture",
            "res/room/skel.png": "skeleton page",
            "res/room/skel_part.png": "skeleton part",
        })
        for name in self.pictures:
            self.assertTrue((self.out / name).exists(), f"{name} keeps its own file for the fallback")

    def test_pages_hold_each_picture_exactly_with_its_edges_extruded(self):
        self.build()
        pages, regions = self.read_map()
        for name, (page_name, x, y, w, h) in regions.items():
            page = pngio.read(self.res / "atlas" / page_name)
            self.assertEqual((page.width, page.height), pages[page_name])
            picture = self.pictures[name]
            self.assertEqual((w, h), (picture.width, picture.height))
            for py in range(-EXTRUDE, h + EXTRUDE):
                for px in range(-EXTRUDE, w + EXTRUDE):
                    sx, sy = min(max(px, 0), w - 1), min(max(py, 0), h - 1)
                    self.assertEqual(page.pixel(x + px, y + py), picture.pixel(sx, sy), f"{name} at {px}, {py}")

    def test_rebuilds_only_what_changed_and_removes_what_is_gone(self):
        self.build()
        room, common = self.res / "atlas" / "room.png", self.res / "atlas" / "common.png"
        times = {path: path.stat().st_mtime_ns for path in (room, common)}
        first = {path: path.read_bytes() for path in (room, common)}
        self.build()
        self.assertEqual({path: path.stat().st_mtime_ns for path in times}, times)

        pngio.write(pattern(12, 9, 11), self.res / "room" / "a.png")
        self.build()
        self.assertNotEqual(room.read_bytes(), first[room])
        self.assertEqual(common.stat().st_mtime_ns, times[common])

        (self.res / "common" / "d.png").unlink()
        self.build()
        self.assertFalse(common.exists(), "an area without pictures leaves no page behind")
        self.assertNotIn("res/common/d.png", self.read_map()[1])

    def test_an_area_too_big_for_one_page_is_cut_in_name_order(self):
        names = [f"res/big/p{i}.png" for i in range(8)]  # six fit a page
        (self.res / "big").mkdir()
        for index, name in enumerate(names):  # the later the name, the larger: size order is not name order
            pngio.write(pattern(480, 300 + index, index), self.out / name)
        self.build()
        pages, regions = self.read_map()
        order = [regions[name][0] for name in names]
        self.assertEqual(order, sorted(order), "each page holds a run of names")
        self.assertEqual(sorted(set(order)), ["big.png", "big_2.png"])
        self.assertTrue(all(max(size) <= 1024 for size in pages.values()))

    def test_two_builds_give_the_same_bytes(self):
        self.build()
        first = {path.name: path.read_bytes() for path in (self.res / "atlas").iterdir()}
        for path in (self.res / "atlas").iterdir():
            path.unlink()
        (self.out / ".asset-state.json").unlink()
        self.build()
        self.assertEqual({path.name: path.read_bytes() for path in (self.res / "atlas").iterdir()}, first)


if __name__ == "__main__":
    unittest.main()
