#!/usr/bin/env python3
"""Lists the pictures that the configuration names and the built asset tree lacks.

Reads assets/Config/*.json and build/assets/res (or --assets DIR); writes nothing.
A backdrop entry's "Image" is a prefix: the photo room loads <prefix>1.png and <prefix>2.png.
Layout, skeleton, atlas and particle paths are listed apart (other stages make them).
Exit status 1 when a picture is missing.
"""
import argparse
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PATH = re.compile(r'"(res/[A-Za-z0-9_/]+\.(?:png|json|csb|plist|atlas))"')
PREFIX = re.compile(r'"(res/[A-Za-z0-9_/]+_)"')


def configured(config_dir):
    pictures, others = set(), set()
    for path in sorted(config_dir.glob("*.json")):
        text = path.read_text(encoding="utf-8")
        for name in PATH.findall(text):
            (pictures if name.endswith(".png") else others).add(name)
        for prefix in PREFIX.findall(text):
            pictures.update({prefix + "1.png", prefix + "2.png"})
    return pictures, others


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=Path, default=ROOT / "build/assets", help="built asset tree (holds res/)")
    parser.add_argument("--others", action="store_true", help="also list the non-picture paths and whether they are built")
    args = parser.parse_args()
    pictures, others = configured(ROOT / "assets/Config")
    missing = sorted(name for name in pictures if not (args.assets / name).is_file())
    by_dir = {}
    for name in sorted(pictures):
        by_dir.setdefault(name.split("/")[1], [0, 0])[0] += 1
    for name in missing:
        by_dir[name.split("/")[1]][1] += 1
    for folder, (total, lacking) in sorted(by_dir.items()):
        print(f"res/{folder}: {total} pictures, {lacking} missing")
    for name in missing:
        print(f"missing: {name}")
    if args.others:
        for name in sorted(others):
            state = "built" if (args.assets / name).is_file() else "not built"
            print(f"other ({state}): {name}")
    print(f"{len(pictures)} configured pictures, {len(missing)} missing")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
