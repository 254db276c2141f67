"""Tests of tools/check_resource_paths.py: the real source tree passes on the built assets,
the same tree without one photo effect fails naming the code line, and the naming rules
(comments, prefixes, formats, configuration) on small fixtures."""
import os
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
ASSETS = Path(os.environ.get("LAGOONA_ASSETS", SOURCE / "build/assets"))
sys.path[:0] = [str(SOURCE / "tools")]

import check_resource_paths  # noqa: E402

REMOVED = "res/effect/effect_qiqiu.plist"


def mirror_without(real, target, removed):
    """A tree of links to real's files, missing only removed (links keep it cheap)."""
    keep = Path(removed).parts
    for depth in range(len(keep)):
        folder = real.joinpath(*keep[:depth])
        for entry in folder.iterdir():
            if entry.name == keep[depth]:
                if depth + 1 < len(keep):
                    (target.joinpath(*keep[:depth + 1])).mkdir(parents=True)
                continue
            (target.joinpath(*keep[:depth]) / entry.name).symlink_to(entry)


@unittest.skipUnless((ASSETS / "res").is_dir(), "the asset tree is not built")
class RealTreeTest(unittest.TestCase):
    def test_every_name_of_the_game_is_built(self):
        self.assertEqual(check_resource_paths.problems(SOURCE, ASSETS), [])

    def test_a_removed_effect_fails_with_the_line_that_names_it(self):
        with tempfile.TemporaryDirectory() as temp:
            mirror_without(ASSETS, Path(temp), REMOVED)
            found = check_resource_paths.problems(SOURCE, Path(temp))
        self.assertEqual(len(found), 1, found)
        self.assertRegex(found[0], r"^Classes/GUI/Game/Item/ItemReplace\.h:\d+: " + REMOVED + " is not in ")
        self.assertEqual(check_resource_paths.main(["--assets", str(ASSETS)]), 0)


class NamingRulesTest(unittest.TestCase):
    CASES = [
        # (what, code or config file, its text, built files, expected problems as (line, start of message))
        ("a named file that is built", "Classes/A.cpp", 'load("res/a/b.png");', ["res/a/b.png"], []),
        ("a named file that is missing", "Classes/A.cpp", '\nload("res/a/b.png");', [], [(2, "res/a/b.png is not in")]),
        ("a bare layout is looked for under res", "Classes/A.cpp", 'open("spa.csb");', [], [(1, "res/spa.csb is not")]),
        ("names in comments are not loads", "Classes/A.h", '// "res/x.png"\n/* "res/y.png"\n "res/z.png" */', [], []),
        ("a message quoting a name is not one", "Classes/A.cpp", 'log("res/a.json: no %s box");', [], []),
        ("every value of a format", "Classes/A.cpp", 'f("res/common/common_button_%d.png");',
         [f"res/common/common_button_{n}.png" for n in (1, 2, 4)], [(1, "res/common/common_button_3.png is not")]),
        ("a format without a table", "Classes/A.cpp", 'f("res/a_%d.png");', [], [(1, "res/a_%d.png: a format without")]),
        ("every value of a prefix", "Classes/A.cpp", 'x("res/spa/spa_daoju_xifa_0" + n + ".png");',
         [f"res/spa/spa_daoju_xifa_0{n}.png" for n in range(1, 5)], [(1, "res/spa/spa_daoju_xifa_05.png is not")]),
        ("a prefix's values from its own file", "Classes/A.cpp",
         'm = {"yuwei01", "yuwei02"};\nb = "res/person/yuwei/" + name;',
         ["res/person/yuwei/yuwei01.json", "res/person/yuwei/yuwei01.atlas", "res/person/yuwei/yuwei02.json"],
         [(2, "res/person/yuwei/yuwei02.atlas is not")]),
        ("a prefix without a table", "Classes/A.cpp", 'x("res/new/pic_" + n);', [], [(1, "res/new/pic_: a prefix")]),
        ("configured files and backdrop prefixes", "assets/Config/Item.json",
         '{"Icon": "res/a.png",\n "Image": "res/camera/bg_"}', ["res/a.png", "res/camera/bg_1.png"],
         [(2, "res/camera/bg_2.png is not")]),
    ]

    def test_cases(self):
        for what, name, text, built, expected in self.CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as temp:
                root, assets = Path(temp) / "src", Path(temp) / "out"
                (root / name).parent.mkdir(parents=True)
                (root / name).write_text(text)
                (root / "Classes").mkdir(exist_ok=True)
                for file in built:
                    (assets / file).parent.mkdir(parents=True, exist_ok=True)
                    (assets / file).write_bytes(b"")
                found = check_resource_paths.problems(root, assets)
                self.assertEqual(len(found), len(expected), found)
                for line, (number, start) in zip(found, expected):
                    self.assertTrue(line.startswith(f"{name}:{number}: {start}"), line)


if __name__ == "__main__":
    unittest.main()
