"""Which pictures of res/ go onto the picture atlas pages, and which keep a texture of their own.

The game names pictures by their path ("res/spa/spa_paomo01.png"); the engine draws a packed
picture from its rectangle on its area's page (docs/assets/atlas.md). A picture is packed
unless one of these rules keeps it on its own, checked in this order:

- `skeleton page`: a page of a skeleton's atlas, an atlas already;
- `skeleton part`: a picture only a skeleton atlas was packed from (the game draws it from
  that atlas) and that no layout, config or particle file names;
- `board picture`: a painting board's picture (the configs' blemishes with a board mode and,
  for overlay boards, the sub-menu pictures of their tools): its shader samples the board's
  mask at the picture's own texture coordinates, and the coverage check reads it on the CPU;
- `char map`: the character map of a digit label in a layout (its "charMap"): the label cuts
  its characters from the picture's own whole texture, so on a page it would be loaded twice
  (the page for nothing, the file on first use, a decode the screen's preload never made);
- `large`: more than half a page (full-screen backgrounds): it would crowd out the small
  pictures that batch, and is drawn once a frame anyway.

The area of a picture is its first folder under res/ ("res/person/boy/x.png" is in
"person"; pictures right in res/ make the area "res"); each area packs onto its own pages of
at most MAX_PAGE pixels a side (4 MB of texture each), so a scene holds only the pages it draws from.
"""
import json
import re
from dataclasses import dataclass, field
from pathlib import Path

MAX_PAGE = 1024
LARGE_AREA = MAX_PAGE * MAX_PAGE // 2
# Text files whose picture names keep a skeleton part packed.
NAMING_SUFFIXES = (".csb", ".json", ".plist")
PICTURE_NAME = re.compile(r"res/[A-Za-z0-9_./-]+?\.png")
CHAR_MAP = re.compile(r'"charMap"\s*:\s*"(res/[A-Za-z0-9_./-]+?\.png)"')


@dataclass
class Plan:
    areas: dict = field(default_factory=dict)  # area -> {picture name: path}
    standalone: dict = field(default_factory=dict)  # picture name -> rule


def _integers(text):
    return [int(piece) for piece in str(text).strip("{}").split(",") if piece.strip()]


def _records(config_dir, name):
    try:
        records = json.loads((config_dir / name).read_text())
    except (OSError, ValueError):
        return []
    return [record for record in records if isinstance(record, dict)] if isinstance(records, list) else []


def board_pictures(config_dir):
    """The pictures the configs hand to painting boards."""
    items = {record.get("ID"): record for record in _records(config_dir, "Item.json")}
    entries = {record.get("ID"): record for record in _records(config_dir, "ItemSubMenu.json")}
    pictures = set()
    for monster in _records(config_dir, "Monster.json"):
        mode = monster.get("GraphicsBoardMode", -1)
        if not isinstance(mode, int) or mode < 0:
            continue
        pictures.add(monster.get("DefaultPic"))
        if mode != 5:  # only overlay boards take new pictures from the sub-menu
            continue
        for tool in _integers(monster.get("ItemType", "{}")):
            for entry_id in _integers(items.get(tool, {}).get("IconResID", "{}")):
                pictures.add(entries.get(entry_id, {}).get("Image"))
    return {picture for picture in pictures if isinstance(picture, str) and picture.endswith(".png")}


def skeleton_pages(res):
    pages = set()
    for atlas in res.rglob("*.atlas"):
        if atlas.parent == res / "atlas":
            continue
        for line in atlas.read_text(errors="replace").splitlines():
            fields = line.split()
            if len(fields) >= 2 and fields[0] == "page":
                pages.add(_name(res, atlas.parent / fields[1]))
    return pages


def named_in_text_files(res):
    names = set()
    for path in res.rglob("*"):
        if path.suffix in NAMING_SUFFIXES and path.is_file() and not path.name.endswith(".parts.json"):
            names.update(PICTURE_NAME.findall(path.read_text(errors="replace")))
    return names


def char_maps(res):
    names = set()
    for path in res.rglob("*.csb"):
        if path.is_file():
            names.update(CHAR_MAP.findall(path.read_text(errors="replace")))
    return names


def _name(res, path):
    return "res/" + str(Path(path).relative_to(res))


def plan(res, sizes, skeleton_parts):
    """Sorts the pictures {name: (width, height)} by the rules above."""
    config_dir = res / "Config"
    boards = board_pictures(config_dir)
    pages = skeleton_pages(res)
    named = named_in_text_files(res)
    maps = char_maps(res)
    result = Plan()
    for name in sorted(sizes):
        width, height = sizes[name]
        if name in pages:
            rule = "skeleton page"
        elif name in skeleton_parts and name not in named:
            rule = "skeleton part"
        elif name in boards:
            rule = "board picture"
        elif name in maps:
            rule = "char map"
        elif width * height > LARGE_AREA or max(width, height) > MAX_PAGE:
            rule = "large"
        else:
            folders = name.split("/")[1:-1]
            area = folders[0] if folders else "res"
            result.areas.setdefault(area, {})[name] = res.parent / name
            continue
        result.standalone[name] = rule
    return result
