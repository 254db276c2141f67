"""Tests of the animation asset tools: the PNG reader and writer, the atlas packer, the
skeleton recipes (placement from parts files, swings, loop seams, hand-overs, errors) and
the skeletons, particles, layouts and fonts stages (checks, incremental builds, clean-up)."""
import copy
import json
import os
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools")]

import assetlib  # noqa: E402
from assetlib import AssetContext, AssetError  # noqa: E402
from atlas import affine, packer, pngio, pose, rig  # noqa: E402


def load_stage(name):
    return assetlib.load_stage(SOURCE / "tools" / "stages" / f"{name}.py")


def solid(width, height, rgba):
    image = pngio.Image(width, height)
    for row in image.rows:
        row[:] = bytes(rgba) * width
    return image


def png_with_filters(rows, filters):
    """An RGBA PNG whose rows use the given filter types (0-4), made independently of pngio."""
    width = len(rows[0]) // 4
    previous, out = bytes(len(rows[0])), bytearray()
    for row, kind in zip(rows, filters):
        line = bytearray()
        for i, value in enumerate(row):
            a = row[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 0:
                predictor = 0
            elif kind == 1:
                predictor = a
            elif kind == 2:
                predictor = b
            elif kind == 3:
                predictor = (a + b) // 2
            else:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else b if pb <= pc else c
            line.append((value - predictor) & 255)
        out += bytes([kind]) + line
        previous = row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)
    return pngio.SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(out))) + chunk(b"IEND", b"")


class PngTest(unittest.TestCase):
    def test_every_filter_type_reads_back(self):
        rows = [bytes((x * 37 + y * 91 + c * 53) % 256 for x in range(7) for c in range(4)) for y in range(5)]
        with tempfile.TemporaryDirectory() as folder:
            path = Path(folder) / "f.png"
            path.write_bytes(png_with_filters(rows, [0, 1, 2, 3, 4]))
            image = pngio.read(path)
            self.assertEqual([bytes(r) for r in image.rows], rows)
            self.assertEqual(pngio.read_size(path), (7, 5))
            again = Path(folder) / "g.png"
            pngio.write(image, again)
            self.assertEqual([bytes(r) for r in pngio.read(again).rows], rows)

    def test_broken_files_name_themselves(self):
        with tempfile.TemporaryDirectory() as folder:
            cases = {"text.png": b"not a picture", "cut.png": png_with_filters([bytes(8)], [0])[:40]}
            for name, data in cases.items():
                (Path(folder) / name).write_bytes(data)
                with self.assertRaises(pngio.PngError) as caught:
                    pngio.read(Path(folder) / name)
                self.assertIn(name, str(caught.exception))


class PackerTest(unittest.TestCase):
    SIZES = {f"p{i}": (10 + (i * 37) % 90, 8 + (i * 53) % 70) for i in range(40)}

    def check_pages(self, pages, sizes, padding=packer.PADDING):
        placed = {name: (index, rect) for index, page in enumerate(pages) for name, rect in page.regions.items()}
        self.assertEqual(set(placed), set(sizes))
        for name, (index, (x, y, w, h)) in placed.items():
            page = pages[index]
            self.assertEqual((w, h), sizes[name])
            self.assertTrue(0 <= x and 0 <= y and x + w <= page.width and y + h <= page.height, name)
            for other, (other_index, (ox, oy, ow, oh)) in placed.items():
                if other != name and other_index == index:
                    apart = x + w + padding <= ox or ox + ow + padding <= x or y + h + padding <= oy or oy + oh + padding <= y
                    self.assertTrue(apart, f"{name} and {other} overlap or touch")

    def test_pictures_do_not_overlap_and_pages_are_powers_of_two(self):
        pages = packer.pack(self.SIZES)
        self.check_pages(pages, self.SIZES)
        for page in pages:
            self.assertEqual(page.width & (page.width - 1), 0)
            self.assertEqual(page.height & (page.height - 1), 0)

    def test_the_same_pictures_give_the_same_pages_in_any_order(self):
        backwards = dict(reversed(list(self.SIZES.items())))
        first, second = packer.pack(self.SIZES), packer.pack(backwards)
        self.assertEqual([(p.width, p.height, p.regions) for p in first], [(p.width, p.height, p.regions) for p in second])

    def test_what_does_not_fit_goes_on_another_page(self):
        sizes = {f"q{i}": (60, 60) for i in range(6)}
        pages = packer.pack(sizes, max_size=128)
        self.assertGreater(len(pages), 1)
        self.check_pages(pages, sizes)
        self.assertEqual(packer.page_file_names("tail", 3), ["tail.png", "tail_2.png", "tail_3.png"])
        with self.assertRaises(ValueError):
            packer.pack({"huge": (300, 20)}, max_size=256)

    def test_pages_hold_the_pictures_pixel_for_pixel(self):
        with tempfile.TemporaryDirectory() as folder:
            folder = Path(folder)
            colours = {"red": (255, 0, 0, 255), "glass": (10, 200, 30, 77), "clear": (0, 0, 0, 0)}
            pictures = {}
            for index, (name, rgba) in enumerate(colours.items()):
                pictures[name] = folder / f"{name}.png"
                pngio.write(solid(5 + index * 7, 9 + index, rgba), pictures[name])
            atlas, pages, sizes = packer.build(pictures, folder / "out", "box", "test")
            page = pngio.read(pages[0])
            regions = {}
            for line in atlas.read_text().splitlines():
                fields = line.split()
                if fields and fields[0] == "region":
                    regions[fields[1]] = tuple(map(int, fields[2:]))
            self.assertEqual(set(regions), set(colours))
            for name, rgba in colours.items():
                x, y, w, h = regions[name]
                self.assertEqual((w, h), sizes[name])
                self.assertEqual({page.pixel(x + i, y + j) for i in range(w) for j in range(h)}, {rgba}, name)
            self.assertEqual(atlas.read_text().splitlines()[1], f"page box.png {pngio.read_size(pages[0])[0]} {pngio.read_size(pages[0])[1]}")


class RigFixture(unittest.TestCase):
    """A tiny res tree: a sheet with a body, a hinged lid and a mirrored eye."""

    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        self.res = self.root / "out" / "res"
        (self.res / "toy").mkdir(parents=True)
        for name, size in {"toy_body": (40, 30), "toy_lid": (44, 10), "toy_eye": (6, 6)}.items():
            pngio.write(solid(*size, (200, 100, 50, 255)), self.res / "toy" / f"{name}.png")
        sheet = {
            "origin": [50, 50],
            "places": {"top": [0, 40]},
            "parts": {
                "body": {"image": "res/toy/toy_body.png", "size": [40, 30], "offset": [0, 15]},
                "lid": {"image": "res/toy/toy_lid.png", "size": [44, 10], "offset": [2, 35], "pivot": [-20, 30]},
                "eye": {"image": "res/toy/toy_eye.png", "size": [6, 6], "offset": [-8, 20], "mirror_offset": [8, 20]},
            },
        }
        (self.res / "toy" / "toy.parts.json").write_text(json.dumps(sheet))
        self.recipe = {
            "parts": {"toy": {"file": "res/toy/toy.parts.json", "bone": "toy"}},
            "bones": [
                {"name": "root"},
                {"name": "toy", "parent": "root", "x": 100, "y": 10, "scaleX": 0.5, "scaleY": 0.5},
                {"name": "lid", "parent": "toy", "at": "toy:lid", "rotation": 30},
                {"name": "top", "parent": "toy", "at": "toy:@top"},
            ],
            "slots": [
                {"name": "body", "bone": "toy", "part": "toy:body"},
                {"name": "lid", "bone": "lid", "part": "toy:lid"},
                {"name": "eye_l", "bone": "toy", "part": "toy:eye"},
                {"name": "eye_r", "bone": "toy", "part": "toy:eye", "mirror": True},
                {"name": "hit", "bone": "root", "boundingbox": {"circle": [0, 0, 10], "points": 8}},
            ],
            "events": ["pop"],
            "animations": {
                "open": {"duration": 1, "leadsTo": "wave", "bones": {"lid": {"rotate": [[0, 0], [0.5, 40, "ease"]]}}, "events": [[0.5, "pop"]]},
                "wave": {"duration": 2, "loop": True, "bones": {"top": {"rotate": {"swing": [-10, 10], "period": 1, "phase": 0.25}}}},
            },
        }

    def tearDown(self):
        self.temp.cleanup()

    def expand(self, recipe=None):
        path = self.root / "toy.json"
        path.write_text(json.dumps(recipe or self.recipe))
        return rig.Recipe(path, "assets/skeletons/res/toy.json").expand(self.res)

    def expect_error(self, recipe, words):
        with self.assertRaises(AssetError) as caught:
            self.expand(recipe)
        message = str(caught.exception)
        self.assertTrue(message.startswith("assets/skeletons/res/toy.json"), message)
        for word in words:
            self.assertIn(word, message)


class RigTest(RigFixture):
    def centre(self, skeleton, slot_name, animation=None, time=0.0):
        state = pose.Pose(skeleton, animation, time)
        slot = next(s for s in state.slots if s.name == slot_name)
        return affine.apply(state.placement(slot), 0, 0)

    def test_pictures_sit_where_the_sheet_drew_them_and_rotations_bend_from_there(self):
        skeleton, pictures = self.expand()
        self.assertEqual(set(pictures), {"toy_body", "toy_lid", "toy_eye"})
        # The sheet's origin at the toy bone (100, 10), scaled by a half.
        for slot, (x, y) in {"body": (0, 15), "eye_l": (-8, 20), "eye_r": (8, 20)}.items():
            cx, cy = self.centre(skeleton, slot)
            self.assertAlmostEqual(cx, 100 + x / 2, places=3, msg=slot)
            self.assertAlmostEqual(cy, 10 + y / 2, places=3, msg=slot)
        # The lid turns 30 degrees about its pivot, carrying its picture along.
        px, py = 100 - 20 / 2, 10 + 30 / 2
        cx, cy = self.centre(skeleton, "lid")
        self.assertAlmostEqual(((cx - px) ** 2 + (cy - py) ** 2) ** 0.5, ((22 / 2) ** 2 + (5 / 2) ** 2) ** 0.5, places=3)
        state = pose.Pose(skeleton)
        lid = next(s for s in skeleton["bones"] if s["name"] == "lid")
        self.assertEqual(lid["rotation"], 30)
        self.assertAlmostEqual(affine.apply(state.world["top"], 0, 0)[1], 10 + 40 / 2, places=3)
        circle = state.polygon("hit", "hit")
        self.assertEqual(len(circle), 8)
        self.assertAlmostEqual(circle[0][0], 10)

    def test_a_swing_is_a_smooth_pendulum_with_its_phase(self):
        skeleton, _ = self.expand()
        keys = skeleton["animations"]["wave"]["bones"]["top"]["rotate"]
        values = [pose.value_at("rotate", keys, i / 240)[0] for i in range(481)]
        self.assertAlmostEqual(values[0], 0, places=3)  # a quarter phase starts mid-swing
        self.assertAlmostEqual(values[-1], values[0], places=3)
        self.assertAlmostEqual(max(values), 10, places=2)
        self.assertAlmostEqual(min(values), -10, places=2)
        self.assertAlmostEqual(pose.value_at("rotate", keys, 0.25)[0], 10, places=3)  # phase 0.5 reached
        # No step bigger than a true sine's fastest (2 pi A / T per second) allows, so no seam.
        fastest = 2 * 3.14159 * 10 / 1 / 240
        self.assertLess(max(abs(a - b) for a, b in zip(values, values[1:])), fastest * 1.1)

    def test_an_animation_ends_in_the_first_pose_of_the_one_it_leads_to(self):
        skeleton, _ = self.expand()
        end, start = pose.Pose(skeleton, "open", 1.0), pose.Pose(skeleton, "wave", 0.0)
        for bone in end.world:
            for a, b in zip(end.world[bone], start.world[bone]):
                self.assertAlmostEqual(a, b, places=4, msg=bone)
        # Each animation keys what the other keys, so neither leaves a value behind.
        self.assertIn("top", skeleton["animations"]["open"]["bones"])
        self.assertIn("lid", skeleton["animations"]["wave"]["bones"])
        self.assertEqual(skeleton["animations"]["open"]["events"], [{"time": 0.5, "name": "pop"}])

    def test_broken_recipes_name_the_file_and_the_fault(self):
        def changed(change):
            recipe = copy.deepcopy(self.recipe)
            change(recipe)
            return recipe

        cases = {
            "unknown parent": (lambda r: r["bones"][2].update(parent="nobody"), ["bone 'lid'", "parent"]),
            "unknown part": (lambda r: r["slots"][0].update(part="toy:wheel"), ["no part 'wheel'"]),
            "unknown alias": (lambda r: r["slots"][0].update(part="car:body"), ["unknown parts alias 'car'"]),
            "unknown event": (lambda r: r["animations"]["open"]["events"].append([0.7, "bang"]), ["unknown event"]),
            "bad colour": (lambda r: r["slots"][0].update(color="red"), ["RRGGBBAA"]),
            "unknown curve": (lambda r: r["animations"]["open"]["bones"]["lid"]["rotate"][0].append("wobbly"), ["unknown curve"]),
            "times backwards": (lambda r: r["animations"]["open"]["bones"]["lid"]["rotate"].append([0.2, 5]), ["increase"]),
            "past the duration": (lambda r: r["animations"]["open"]["bones"]["lid"]["rotate"].append([1.5, 5]), ["after its duration"]),
            "loop seam": (lambda r: r["animations"]["wave"]["bones"].update(lid={"rotate": [[0, 0], [2, 30]]}), ["looping", "'lid'"]),
            "still moving at the hand-over": (
                lambda r: r["animations"]["open"]["bones"]["lid"]["rotate"].append([0.95, 10]),
                ["leadsTo", "still moves"],
            ),
            "unknown attachment": (lambda r: r["animations"]["open"].update(slots={"body": {"attachment": [[0, "wheel"]]}}), ["unknown attachment"]),
            "variant of a plain sheet": (lambda r: r["parts"]["toy"].update(variant="7"), ["has no variants"]),
            "typo in a slot": (lambda r: r["slots"][0].update(prat="toy:body"), ["unknown keys", "prat"]),
        }
        for name, (change, words) in cases.items():
            with self.subTest(name):
                self.expect_error(changed(change), words)

    def test_a_variant_picks_its_pictures(self):
        sheet_path = self.res / "toy" / "toy.parts.json"
        sheet = json.loads(sheet_path.read_text())
        pngio.write(solid(40, 30, (1, 2, 3, 255)), self.res / "toy" / "toy_body_b.png")
        for part in sheet["parts"].values():
            part["images"] = {"a": part["image"], "b": part.pop("image")}
        sheet["parts"]["body"]["images"]["b"] = "res/toy/toy_body_b.png"
        sheet_path.write_text(json.dumps(sheet))
        recipe = copy.deepcopy(self.recipe)
        recipe.update(variants=["a", "b"], name="toy_{variant}")
        recipe["parts"]["toy"]["variant"] = "{variant}"
        path = self.root / "toy.json"
        path.write_text(json.dumps(recipe))
        parsed = rig.Recipe(path, "toy.json")
        self.assertEqual(parsed.outputs(), [("toy_a", "a"), ("toy_b", "b")])
        skeleton, pictures = parsed.expand(self.res, "b", "toy_b")
        self.assertEqual(pictures["toy_body_b"].name, "toy_body_b.png")
        self.assertEqual(skeleton["skins"]["default"]["body"]["body"]["region"], "toy_body_b")
        self.assertEqual(skeleton["skeleton"]["name"], "toy_b")


    def test_skinned_slots_put_one_picture_into_each_named_skin(self):
        sheet_path = self.res / "toy" / "toy.parts.json"
        sheet = json.loads(sheet_path.read_text())
        pngio.write(solid(40, 30, (1, 2, 3, 255)), self.res / "toy" / "toy_body_b.png")
        sheet["parts"]["body"]["images"] = {"a": sheet["parts"]["body"].pop("image"), "b": "res/toy/toy_body_b.png"}
        sheet_path.write_text(json.dumps(sheet))
        recipe = copy.deepcopy(self.recipe)
        recipe["parts"]["a"] = {"file": "res/toy/toy.parts.json", "bone": "toy", "variant": "a"}
        recipe["parts"]["b"] = {"file": "res/toy/toy.parts.json", "bone": "toy", "variant": "b"}
        recipe["slots"][0] = {"name": "body", "bone": "toy", "skins": {"red": "a:body", "blue": "b:body"}}
        skeleton, pictures = self.expand(recipe)
        self.assertEqual(skeleton["skins"]["red"]["body"]["body"]["region"], "toy_body")
        self.assertEqual(skeleton["skins"]["blue"]["body"]["body"]["region"], "toy_body_b")
        self.assertNotIn("body", skeleton["skins"]["default"])
        self.assertEqual(skeleton["slots"][0]["attachment"], "body")  # found in the skin the game sets
        self.assertIn("toy_body_b", pictures)
        # Both skins draw it where the sheet did.
        self.assertEqual(skeleton["skins"]["red"]["body"]["body"]["y"], skeleton["skins"]["blue"]["body"]["body"]["y"])
        recipe["slots"][0]["skins"] = {"default": "a:body"}
        self.expect_error(recipe, ["slot 'body'", "default"])


class SkeletonsStageTest(RigFixture):
    def setUp(self):
        super().setUp()
        self.stage = load_stage("skeletons")
        self.source = self.root / "assets" / "skeletons" / "res" / "toy" / "toy.json"
        self.source.parent.mkdir(parents=True)
        self.source.write_text(json.dumps(self.recipe))

    def build(self):
        ctx = AssetContext(root=self.root, out=self.root / "out", jobs=1)
        self.stage.build(ctx)
        ctx.save_state()

    def test_builds_skeleton_atlas_and_page_only_when_something_changed(self):
        self.build()
        outputs = [self.res / "toy" / name for name in ("toy.json", "toy.atlas", "toy.png")]
        self.assertTrue(all(path.exists() for path in outputs))
        skeleton = json.loads(outputs[0].read_text())
        self.assertEqual(skeleton["skeleton"]["name"], "toy")
        times = [path.stat().st_mtime_ns for path in outputs]
        first = [path.read_bytes() for path in outputs]
        self.build()
        self.assertEqual([path.stat().st_mtime_ns for path in outputs], times)
        recipe = copy.deepcopy(self.recipe)
        recipe["animations"]["open"]["bones"]["lid"]["rotate"][1][1] = 50
        self.source.write_text(json.dumps(recipe))
        self.build()
        self.assertNotEqual(outputs[0].read_bytes(), first[0])
        self.assertEqual(outputs[2].read_bytes(), first[2])  # same pictures, same page

    def test_a_removed_recipe_takes_its_files_along(self):
        self.build()
        self.source.unlink()
        self.build()
        self.assertFalse((self.res / "toy" / "toy.json").exists())
        self.assertFalse((self.res / "toy" / "toy.png").exists())
        self.assertTrue((self.res / "toy" / "toy_body.png").exists())

    def test_refuses_to_overwrite_another_stages_file(self):
        pngio.write(solid(4, 4, (0, 0, 0, 255)), self.res / "toy" / "toy.png")
        with self.assertRaises(AssetError) as caught:
            self.build()
        self.assertIn("would overwrite res/toy/toy.png", str(caught.exception))

    def test_a_broken_recipe_fails_naming_it(self):
        self.source.write_text("{ not json")
        with self.assertRaises(AssetError) as caught:
            self.build()
        self.assertIn("assets/skeletons/res/toy/toy.json", str(caught.exception))


class StageFixture(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        self.out = self.root / "out"
        (self.out / "res" / "common").mkdir(parents=True)
        pngio.write(solid(20, 20, (255, 255, 255, 255)), self.out / "res" / "common" / "dot.png")
        pngio.write(solid(96, 90, (255, 200, 0, 255)), self.out / "res" / "common" / "big.png")

    def tearDown(self):
        self.temp.cleanup()

    def context(self):
        return AssetContext(root=self.root, out=self.out, jobs=1)


class ParticlesStageTest(StageFixture):
    GOOD = {"maxParticles": ("integer", "20"), "particleLifespan": ("real", "1"), "duration": ("real", "0.5"),
            "startParticleSize": ("real", "10"), "textureFileName": ("string", "res/common/dot.png"),
            "blendFuncSource": ("integer", "1"), "blendFuncDestination": ("integer", "771")}

    def write(self, keys, extra=""):
        body = "".join(f"<key>{k}</key><{t}>{v}</{t}>" for k, (t, v) in keys.items())
        path = self.root / "assets" / "particles" / "res" / "fx" / "burst.plist"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(f'<?xml version="1.0"?><plist version="1.0"><dict>{body}{extra}</dict></plist>')
        return path

    def test_a_good_file_is_copied_as_it_is(self):
        path = self.write(self.GOOD)
        load_stage("particles").build(self.context())
        self.assertEqual((self.out / "res" / "fx" / "burst.plist").read_bytes(), path.read_bytes())

    def test_files_the_game_could_not_use_are_refused(self):
        def without(key):
            return {k: v for k, v in self.GOOD.items() if k != key}

        cases = {
            "no particles": ({**self.GOOD, "maxParticles": ("integer", "0")}, "", "maxParticles"),
            "no life": (without("particleLifespan"), "", "particleLifespan"),
            "a typo": ({**self.GOOD, "gravityY": ("real", "3")}, "", "unknown key 'gravityY'"),
            "missing texture": ({**self.GOOD, "textureFileName": ("string", "res/common/none.png")}, "", "not in the asset tree"),
            "no blend factor": ({**self.GOOD, "blendFuncDestination": ("integer", "5")}, "", "not a GL blend factor"),
            "never emits": ({**self.GOOD, "duration": ("real", "0.01")}, "", "emits nothing"),
            "not a number": ({**self.GOOD, "speed": ("real", "fast")}, "", "must be a number"),
            "key without a value": (self.GOOD, "<key>angle</key>", "without a value"),
            "colour out of range": ({**self.GOOD, "startColorRed": ("real", "2")}, "", "0-1"),
        }
        for name, (keys, extra, words) in cases.items():
            with self.subTest(name):
                self.write(keys, extra)
                with self.assertRaises(AssetError) as caught:
                    load_stage("particles").build(self.context())
                self.assertIn("assets/particles/res/fx/burst.plist", str(caught.exception))
                self.assertIn(words, str(caught.exception))


class LayoutsStageTest(StageFixture):
    def layout(self):
        return {
            "version": 1,
            "root": {"type": "Node", "name": "Scene", "size": [640, 960], "children": [
                {"type": "ImageView", "name": "Image_bg", "position": [320, 480], "image": "res/common/dot.png"},
                {"type": "Button", "name": "Button_go", "position": [320, 100], "normal": "res/common/big.png"},
                {"type": "ProjectNode", "name": "Node_dots", "file": "res/dots.csb", "play": {"animation": "spin", "loop": True}},
            ]},
            "timeline": {"duration": 30, "animations": [{"name": "show", "start": 0, "end": 30}], "tracks": [
                {"target": "Image_bg", "property": "opacity", "keyframes": [{"frame": 0, "value": 0, "easing": "sineOut"}, {"frame": 30, "value": 255}]},
            ]},
        }

    def write(self, layout, contract=None):
        folder = self.root / "assets" / "layouts"
        (folder / "res").mkdir(parents=True, exist_ok=True)
        (folder / "res" / "screen.csb").write_text(json.dumps(layout))
        dots = {"root": {"type": "Node", "children": [{"type": "ImageView", "name": "Image_dot", "image": "res/common/dot.png"}]},
                "timeline": {"animations": [{"name": "spin", "start": 0, "end": 10}], "tracks": [
                    {"target": "Image_dot", "property": "rotation", "keyframes": [{"frame": 0, "value": 0}, {"frame": 10, "value": 90}]}]}}
        (folder / "res" / "dots.csb").write_text(json.dumps(dots))
        (folder / "contract.json").write_text(json.dumps(contract or {"res/screen.csb": {"nodes": {"Button_go": "Button"}, "animations": ["show"]}}))

    def test_a_good_layout_is_copied(self):
        self.write(self.layout())
        load_stage("layouts").build(self.context())
        self.assertEqual(json.loads((self.out / "res" / "screen.csb").read_text()), self.layout())
        self.assertTrue((self.out / "res" / "dots.csb").exists())

    def test_layouts_the_game_could_not_use_are_refused(self):
        def changed(change):
            layout = self.layout()
            change(layout)
            return layout

        children = lambda layout: layout["root"]["children"]
        cases = {
            "a typo": (lambda l: children(l)[0].update(postion=[1, 2]), "unknown properties ['postion']"),
            "missing picture": (lambda l: children(l)[0].update(image="res/common/none.png"), "not in the asset tree"),
            "bad opacity": (lambda l: children(l)[0].update(opacity=300), "opacity must be 0-255"),
            "two of a name": (lambda l: children(l)[1].update(name="Image_bg"), "two nodes are named 'Image_bg'"),
            "tiny button": (lambda l: children(l)[1].update(normal="res/common/dot.png"), "a child's finger"),
            "track aimed at nothing": (lambda l: l["timeline"]["tracks"][0].update(target="Image_none"), "no node of that name"),
            "unknown easing": (lambda l: l["timeline"]["tracks"][0]["keyframes"][0].update(easing="wobble"), "unknown easing"),
            "unknown kind": (lambda l: children(l).append({"type": "Sprite3D"}), "unknown node type"),
            "nested animation missing": (lambda l: children(l)[2]["play"].update(animation="fly"), "play names no animation"),
            "contract node missing": (lambda l: children(l)[1].update(name="Button_stop"), "the game needs node 'Button_go'"),
            "contract kind wrong": (lambda l: children(l)[1].update(type="ImageView", image="res/common/big.png", normal=None) or children(l)[1].pop("normal"), "is a ImageView"),
            "contract animation missing": (lambda l: l["timeline"]["animations"][0].update(name="hide"), "plays timeline animation 'show'"),
        }
        for name, (change, words) in cases.items():
            with self.subTest(name):
                self.write(changed(change))
                with self.assertRaises(AssetError) as caught:
                    load_stage("layouts").build(self.context())
                self.assertIn("assets/layouts/res/screen.csb", str(caught.exception))
                self.assertIn(words, str(caught.exception))

    def test_a_name_repeated_under_other_parents_is_found_by_its_path(self):
        def gauge(name):
            return {"type": "ImageView", "name": name, "image": "res/common/big.png", "children": [
                {"type": "ImageView", "name": "Image_button", "image": "res/common/dot.png"}]}

        layout = self.layout()
        layout["root"]["children"] += [gauge("Image_left"), gauge("Image_right")]
        self.write(layout, contract={"res/screen.csb": {"nodes": {"Image_right/Image_button": "ImageView"}}})
        load_stage("layouts").build(self.context())

        cases = {
            "contract names it alone": ({"res/screen.csb": {"nodes": {"Image_button": "ImageView"}}}, None, "names it by its path"),
            "contract path of the wrong kind": ({"res/screen.csb": {"nodes": {"Image_left/Image_button": "Button"}}}, None, "is a ImageView"),
            "track names it alone": (None, "Image_button", "name it by its path"),
        }
        for name, (contract, target, words) in cases.items():
            with self.subTest(name):
                changed = json.loads(json.dumps(layout))
                if target:
                    changed["timeline"]["tracks"][0]["target"] = target
                self.write(changed, contract=contract)
                with self.assertRaises(AssetError) as caught:
                    load_stage("layouts").build(self.context())
                self.assertIn(words, str(caught.exception))

    def test_contract_files_per_area_are_joined_and_may_not_overlap(self):
        self.write(self.layout(), contract={"about": "shell"})
        area = self.root / "assets" / "layouts" / "contract"
        area.mkdir()
        (area / "rooms.json").write_text(json.dumps({"res/screen.csb": {"nodes": {"Button_stop": "Button"}}}))
        with self.assertRaises(AssetError) as caught:
            load_stage("layouts").build(self.context())
        self.assertIn("the game needs node 'Button_stop'", str(caught.exception))

        (area / "rooms.json").write_text(json.dumps({"res/screen.csb": {"nodes": {"Button_go": "Button"}}}))
        load_stage("layouts").build(self.context())
        (area / "shop.json").write_text(json.dumps({"res/screen.csb": {"animations": ["show"]}}))
        with self.assertRaises(AssetError) as caught:
            load_stage("layouts").build(self.context())
        self.assertIn("already in another contract file", str(caught.exception))


class FontsStageTest(StageFixture):
    def write(self, source, licence):
        folder = self.root / "assets" / "fonts"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "fonts.json").write_text(json.dumps({
            "package": "fonts-test", "files": [{"from": str(source), "to": "res/fonts/Test.otf"}],
            "licence": {"from": str(licence), "to": "res/fonts/LICENSE.txt", "must_mention": "OFL"}}))

    def test_copies_fonts_with_their_licence_and_refuses_what_is_missing_or_wrong(self):
        font, licence = self.root / "Test.otf", self.root / "copyright"
        font.write_bytes(b"OTTO" + bytes(100))
        licence.write_text("SIL Open Font License (OFL)")
        self.write(font, licence)
        load_stage("fonts").build(self.context())
        self.assertEqual((self.out / "res" / "fonts" / "Test.otf").read_bytes(), font.read_bytes())
        self.assertTrue((self.out / "res" / "fonts" / "LICENSE.txt").exists())
        cases = {
            "missing font": (self.root / "none.otf", licence, "install the Debian package fonts-test"),
            "not a font": (licence, licence, "not an OpenType or TrueType font"),
            "licence without the licence": (font, font, "does not read like the font's licence"),
        }
        for name, (source, text, words) in cases.items():
            with self.subTest(name):
                self.write(source, text)
                with self.assertRaises(AssetError) as caught:
                    load_stage("fonts").build(self.context())
                self.assertIn("assets/fonts/fonts.json", str(caught.exception))
                self.assertIn(words, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
