#!/usr/bin/env python3
"""Checks that every resource path the game's code and configuration name exists in the built tree.

Code: every string literal under Classes/ that names a file of res/ ("res/....png", a bare
"name.csb" layout), outside comments. A literal that is only the start of a name ("res/spa/
spa_daoju_xifa_0" + count + ".png") or a printf format ("res/common/common_button_%d.png")
is expanded with every value it takes, from the table below; a new prefix or format without
a table entry is refused, so that no computed name goes unchecked.
Configuration: every "res/..." string of assets/Config/*.json; a backdrop prefix ("..._")
names <prefix>1.png and <prefix>2.png.
Each missing file is reported as "<file>:<line>: <path> ...". Exit status 1 when one is missing.
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
HAS_EXTENSION = re.compile(r"\.[A-Za-z0-9]+$")
BARE_LAYOUT = re.compile(r"^[A-Za-z0-9_]+\.csb$")
SOURCE_SUFFIXES = {".h", ".cpp"}


def _from_source(pattern):
    """Values that are literals of the naming file matching pattern (its own table of names)."""
    return lambda text: sorted(set(re.findall(r'"(' + pattern + r')"', text)))


def _numbers(first, last, width=1):
    return lambda _text: [str(n).zfill(width) for n in range(first, last + 1)]


def _dialog_lines(_text):
    """"<ID>_1" and "<ID>_2" for every dialog record: the spoken wishes."""
    try:
        records = json.loads((ROOT / "assets/Config/DialogTable.json").read_text(encoding="utf-8"))
        return [f"{record['ID']}_{line}" for record in records for line in (1, 2)]
    except (OSError, ValueError, KeyError, TypeError):
        return []


# Computed names: prefix or format -> (values, the endings each value is completed with).
PREFIXES = {
    "res/spa/spa_daoju_xifa_0": (_numbers(1, 5), [".png"]),
    "res/spa/spa_daoju_huafa_0": (_numbers(1, 5), [".png"]),
    "res/spa/spa_daoju_ximian_0": (_numbers(1, 5), [".png"]),
    # Customers 0-2 shown as 1-3.
    "res/house/house_girl_": (_numbers(1, 3), [".png"]),
    "res/house/house_person_glow": (_numbers(1, 3), [".png"]),
    "res/person/yuwei/": (_from_source(r"yuwei\d\d"), [".json", ".atlas"]),
    # The heroine's reactions, one skeleton per customer.
    "res/person/reaction/reaction": (_numbers(0, 2), [".json", ".atlas"]),
    "res/Sound/android/dialog/dialog_": (_dialog_lines, [".ogg"]),
    "res/Shaders/GraphicsBoard_": (_from_source(r"Color|ColorWithPalette|ColorWithStencil|Stencil|EraserWithPalette"),
                                   [".vsh", ".fsh"]),
}
# Printf formats -> the tuples of values they are filled with (four lucky chests, two halves).
FORMATS = {
    "res/common/common_button_%d.png": [(chest,) for chest in range(1, 5)],
    "res/common/common_button_%d_%d.png": [(chest, half) for chest in range(1, 5) for half in range(2)],
}


def code_literals(line):
    """The string literals of a C++ line that lie before a // comment."""
    found, index = [], 0
    while index < len(line):
        if line.startswith("//", index):
            break
        if line[index] == '"':
            match = LITERAL.match(line, index)
            if not match:
                break
            found.append(match.group(1))
            index = match.end()
            continue
        if line[index] == "'":
            end = line.find("'", index + 1 + (line[index + 1:index + 2] == "\\"))
            index = end + 1 if end > 0 else len(line)
            continue
        index += 1
    return found


def strip_block_comments(text):
    """Blanks /* ... */ comments, keeping the line numbers."""
    return re.sub(r"/\*.*?\*/", lambda match: "\n" * match.group(0).count("\n"), text, flags=re.S)


def names_in_code(path, text):
    """(line, path, what) for every resource the source names; what is '' or how the name was made."""
    for number, line in enumerate(strip_block_comments(text).splitlines(), 1):
        for literal in code_literals(line):
            if BARE_LAYOUT.match(literal):
                yield number, "res/" + literal, ""
            elif not literal.startswith("res/") or " " in literal:
                continue  # not a name, or a message that quotes one
            elif "%" in literal:
                if literal not in FORMATS:
                    yield number, literal, "a format without a value table in tools/check_resource_paths.py"
                    continue
                for values in FORMATS[literal]:
                    yield number, literal % values, f"from {literal!r} with {values}"
            elif HAS_EXTENSION.search(literal):
                yield number, literal, ""
            elif literal in PREFIXES:
                values, endings = PREFIXES[literal]
                taken = values(text)
                if not taken:
                    yield number, literal, "a prefix whose values are not found in its file"
                for value in taken:
                    for ending in endings:
                        yield number, literal + value + ending, f"from the prefix {literal!r}"
            else:
                yield number, literal, "a prefix without a value table in tools/check_resource_paths.py"


def names_in_config(text):
    for number, line in enumerate(text.splitlines(), 1):
        for literal in LITERAL.findall(line):
            if not literal.startswith("res/"):
                continue
            if HAS_EXTENSION.search(literal):
                yield number, literal, ""
            elif literal.endswith("_"):
                for half in ("1.png", "2.png"):
                    yield number, literal + half, "from the backdrop prefix"
            else:
                yield number, literal, "a configured name that is neither a file nor a backdrop prefix"


def problems(root, assets):
    """Lines "<file>:<line>: <path> ..." for every name that is not a file of the built tree."""
    found = []

    def check(label, number, name, how):
        if how.startswith("a "):
            found.append(f"{label}:{number}: {name}: {how}")
        elif not (assets / name).is_file():
            found.append(f"{label}:{number}: {name} is not in {assets}" + (f" ({how})" if how else ""))

    for path in sorted((root / "Classes").rglob("*")):
        if path.suffix in SOURCE_SUFFIXES and path.is_file():
            label = str(path.relative_to(root))
            for number, name, how in names_in_code(path, path.read_text(encoding="utf-8")):
                check(label, number, name, how)
    for path in sorted((root / "assets" / "Config").glob("*.json")):
        label = str(path.relative_to(root))
        for number, name, how in names_in_config(path.read_text(encoding="utf-8")):
            check(label, number, name, how)
    return found


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=ROOT, help="source tree (holds Classes/ and assets/Config/)")
    parser.add_argument("--assets", type=Path, default=ROOT / "build/assets", help="built asset tree (holds res/)")
    args = parser.parse_args(argv)
    found = problems(args.root, args.assets)
    for line in found:
        print(line, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
