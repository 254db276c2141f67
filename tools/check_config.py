#!/usr/bin/env python3
"""Checks that the tool, blemish, sub-menu and animation records fit together and with the built
asset tree.

Reads assets/Config/{Item,Monster,ItemSubMenu,Ani}.json, assets/sound/sounds.json and the built
tree (build/assets, or --assets DIR); writes nothing. It reports, one line each:
- a picture a record names (DefaultPic, BrushImg, Icon, Image, ItemImage, MissionIcon) that is
  not built; a backdrop "Image" prefix ("res/camera/camera_bg01_") needs its 1.png and 2.png;
- an animation record whose layout (FilePath) is not built, or lacks its AniName timeline
  animation; a skeleton (FileName) that is not built;
- a tool sound (SoundID: loop x 100 + id) that is no sound of the table or is not built;
- a tool's sub-menu entry (IconResID) or animation (AniID) without a record, an AniID list that
  is neither empty nor four long; a blemish's tool (ItemType) or animation without a record;
- a tool type of a room without a record of that room.
Exit status 1 when anything is wrong.
"""
import argparse
import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PICTURE_KEYS = {"Monster": ("DefaultPic", "BrushImg"), "ItemSubMenu": ("Icon", "Image", "ItemImage", "MissionIcon")}
# The tool types each room builds (the room forms' tool bars and the photo room's own tools).
ROOM_TOOLS = {0: range(0, 20), 1: [*range(20, 36), 38], 2: [36, 39, 40, 42, 37], 3: [43, 48], 4: [44, 45, 46, 47, 49]}


def integers(text):
    """The comma-separated integer list "{1,2,3}" (empty for "{}")."""
    inner = text.strip().strip("{}").strip()
    return [int(part) for part in inner.split(",")] if inner else []


def load(config_dir, name):
    return json.loads((config_dir / f"{name}.json").read_text(encoding="utf-8"))


def check(config_dir, assets, sounds_table):
    problems = []
    built = lambda path: (assets / path).is_file()
    items, monsters = load(config_dir, "Item"), load(config_dir, "Monster")
    submenus, anis = load(config_dir, "ItemSubMenu"), load(config_dir, "Ani")
    item_ids, submenu_ids = {r["ID"] for r in items}, {r["ID"] for r in submenus}
    ani_by_id = {r["ID"]: r for r in anis}
    sounds = {s["id"]: s["path"] for s in json.loads(sounds_table.read_text(encoding="utf-8"))["sounds"]}

    for name, records in (("Monster", monsters), ("ItemSubMenu", submenus)):
        for record in records:
            for key in PICTURE_KEYS[name]:
                value = record.get(key, "")
                if not value.startswith("res/"):
                    continue  # "NA", empty, or an animation name (the hair styles' ItemImage)
                wanted = [value] if value.endswith(".png") else [value + "1.png", value + "2.png"]
                problems += [f"{name} {record['ID']}: {key} {path} is not built" for path in wanted if not built(path)]

    for record in anis:
        label = f"Ani {record['ID']}"
        path = record["FilePath"]
        if not built(path):
            problems.append(f"{label}: layout {path} is not built")
        else:
            try:
                timeline = json.loads((assets / path).read_text(encoding="utf-8")).get("timeline", {})
                names = {a.get("name") for a in timeline.get("animations", [])}
            except ValueError:
                names = set()
            if record["AniName"] not in names:
                problems.append(f"{label}: layout {path} has no timeline animation {record['AniName']!r}")
        skeleton = record.get("FileName", "NA")
        if skeleton not in ("NA", "") and not built(skeleton):
            problems.append(f"{label}: skeleton {skeleton} is not built")

    for record in items:
        label = f"Item {record['ID']}"
        for entry in integers(record["SoundID"]):
            if entry == -1:
                continue
            sound = entry % 100
            if sound not in sounds:
                problems.append(f"{label}: SoundID {entry} names no sound of the table")
            elif not built(sounds[sound]):
                problems.append(f"{label}: sound {sounds[sound]} is not built")
        problems += [f"{label}: sub-menu entry {i} has no ItemSubMenu record"
                     for i in integers(record["IconResID"]) if i not in submenu_ids]
        ani_ids = integers(record["AniID"])
        if ani_ids and len(ani_ids) != 4:
            problems.append(f"{label}: AniID lists {len(ani_ids)} animations; a tool with animations lists four")
        problems += [f"{label}: animation {a} has no Ani record" for a in ani_ids if a and a not in ani_by_id]

    for record in monsters:
        label = f"Monster room {record['SceneID']} type {record['Type']} id {record['ID']}"
        problems += [f"{label}: tool {t} has no Item record" for t in integers(record["ItemType"]) if t not in item_ids]
        if record.get("AniID") and record["AniID"] not in ani_by_id:
            problems.append(f"{label}: animation {record['AniID']} has no Ani record")

    rooms = {r["ID"]: r["scene"] for r in items}
    for room, tools in ROOM_TOOLS.items():
        for tool in tools:
            if rooms.get(tool) != room:
                problems.append(f"room {room}: tool {tool} has no Item record of that room")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", type=Path, default=ROOT / "build/assets", help="built asset tree (holds res/)")
    parser.add_argument("--config", type=Path, default=ROOT / "assets/Config", help="configuration sources")
    parser.add_argument("--sounds", type=Path, default=ROOT / "assets/sound/sounds.json", help="the sound table")
    args = parser.parse_args()
    problems = check(args.config, args.assets, args.sounds)
    for line in problems:
        print(line)
    print(f"config: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
