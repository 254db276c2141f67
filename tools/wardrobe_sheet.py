#!/usr/bin/env python3
"""Wardrobe sheet: every outfit of the dress rooms on every customer and on the boy.

Reads the built asset tree (build/assets/res, or --assets DIR) and assets/Config; writes
build/wardrobe_*.svg and, through rsvg-convert, build/wardrobe/<name>.png. Nothing else.

Each cell puts one sub-menu entry on the figure the way the game does: the blemish records of
the entry's tool (Monster.json) give the slot, its position in the panel frame and its drawing
order; the entry's "Image" replaces the slot's picture (only slots whose "Flag" matches, for the
accessories); a tail entry swaps the tail pieces. Body parts come from heroine.parts.json and
boy.parts.json at their offsets, so a picture that is off the body here is off the body in play.
The pictures of the tail skeleton and of the boy hold two pixels per unit of the full-length
framing and are shown at twice the panel's scale (TAIL_SCALE, BOY_SCALE; the boy's records carry
it in their Scale).
"""
import argparse
import json
import re
import subprocess
import sys
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

ROOT = Path(__file__).resolve().parent.parent
FONT = "DejaVu Sans, sans-serif"
CELL_W, CELL_H, LABEL_H = 300, 440, 30
COLUMNS = 6

# The heroine layer's drawing orders in its lower panel (the face panel is drawn first).
HAIR_ORDER, HEADWEAR_ORDER, TAIL_ORDER = 3, 4, 3
HEADWEAR_OFFSET = (0, 280)
TAIL_PIECES = ("tail_fin", "tail_seg3", "tail_seg2", "tail_seg1")
# The tail skeleton's pictures come out at twice her panel's scale (four times the placeholder's,
# its root bone at 0.5); person_boy.csb and the boy's records show his at 2.
TAIL_SCALE = 2
BOY_SCALE = 2
# Tail entries and the skeleton each one picks.
TAILS = {160: "01", 161: "02", 162: "03", 163: "04", 196: "05", 197: "06", 198: "07", 199: "08", 200: "09"}
HEROINE_TOOLS = (40, 36, 39, 42, 37)
BOY_TOOLS = (44, 45, 46, 47)


def load(path):
    return json.loads(Path(path).read_text(encoding="utf-8"))


def ints(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


class Figure:
    """Pictures of one figure in the panel frame: (order, sequence, href, centre x, centre y, mirrored, scale)."""

    def __init__(self):
        self.pieces = []

    def add(self, order, href, centre, mirror=False, scale=1.0):
        self.pieces.append((order, len(self.pieces), href, centre[0], centre[1], mirror, scale))

    def svg(self, assets, x, y, zoom, sheet_origin):
        out = []
        for _, _, href, cx, cy, mirror, scale in sorted(self.pieces, key=lambda p: (p[0], p[1])):
            path = assets / href
            if not path.is_file():
                out.append(f'<!-- missing {escape(href)} -->')
                continue
            w, h = png_size(path)
            # Panel frame (y up, origin at the sheet origin) to cell pixels (y down).
            px = x + (sheet_origin[0] + cx) * zoom
            py = y + (sheet_origin[1] - cy) * zoom
            s = zoom * scale
            transform = f' transform="translate({px:.2f} {py:.2f}) scale({-s if mirror else s:.4f} {s:.4f})"'
            out.append(f'<image x="{-w / 2:.1f}" y="{-h / 2:.1f}" width="{w}" height="{h}" '
                       f'href={quoteattr(str(Path("assets") / href))}{transform}/>')
        return "".join(out)


def png_size(path):
    data = path.read_bytes()[16:24]
    return int.from_bytes(data[:4], "big"), int.from_bytes(data[4:], "big")


def heroine_base(parts, tail_parts, role, tail="01"):
    figure = Figure()
    p = parts["parts"]
    # Face panel (order -100 keeps it under the lower panel's pieces).
    figure.add(-100, p["body_up"]["images"][str(role)], p["body_up"]["offset"])
    for name in ("eye_white", "eyeball"):
        figure.add(-100, p[name]["images"][str(role)], p[name]["offset"])
        figure.add(-100, p[name]["images"][str(role)], p[name]["mirror_offset"])
    root = parts["places"]["tail"]
    for name in TAIL_PIECES:
        offset = tail_parts["parts"][name]["offset"]
        centre = (root[0] + offset[0] * TAIL_SCALE, root[1] + offset[1] * TAIL_SCALE)
        figure.add(TAIL_ORDER - 0.5, tail_parts["parts"][name]["images"][tail], centre, scale=TAIL_SCALE)
    figure.add(TAIL_ORDER - 0.25, p["body_down"]["images"][str(role)], p["body_down"]["offset"])
    figure.add(HAIR_ORDER, p["hair"]["images"][str(role)], p["hair"]["offset"])
    return figure


def boy_base(parts):
    figure = Figure()
    for name in ("boy_body_down", "boy_body_up", "boy_head", "boy_eyes", "boy_hair"):
        part = parts["parts"][name]
        offset = (part["offset"][0] * BOY_SCALE, part["offset"][1] * BOY_SCALE)
        figure.add(-100, part["image"], offset, scale=BOY_SCALE)
    return figure


def slots(monsters, room, tool):
    return [m for m in monsters if m["SceneID"] == room and tool in ints(m["ItemType"])]


def dress_up(figure, monsters, entries, room, tool, entry_id):
    """Adds what `entry_id` of `tool` puts on the figure; returns the slots it left empty."""
    entry = entries[entry_id]
    for record in slots(monsters, room, tool):
        if tool == 42:
            continue
        if entry_id == 181 and tool in (35, 36, 39, 41):
            continue
        if 39 <= tool <= 42 and entry["Flag"] != record["Flag"]:
            continue
        image = entry["Image"]
        if tool == 44 and record["ID"] == 128:
            image = entries[entry_id + 8]["Image"]
        mirror = record["Type"] in (13, 14, 27) and record["Flag"] == 1
        figure.add(record["Zorder"], image, ints(record["Pos"]), mirror, record["Scale"] / 10)


def cell(svg, figure, assets, index, label, sheet_origin, zoom, crop_top):
    col, row = index % COLUMNS, index // COLUMNS
    x, y = col * CELL_W, row * (CELL_H + LABEL_H)
    svg.append(f'<rect x="{x + 4}" y="{y + 4}" width="{CELL_W - 8}" height="{CELL_H - 8}" rx="14" fill="#fde8df" stroke="#c9aef2"/>')
    svg.append(f'<svg x="{x + 4}" y="{y + 4}" width="{CELL_W - 8}" height="{CELL_H - 8}">')
    svg.append(figure.svg(assets, (CELL_W - 8) / 2 - sheet_origin[0] * zoom, -crop_top * zoom, zoom, sheet_origin))
    svg.append("</svg>")
    svg.append(f'<text x="{x + CELL_W / 2}" y="{y + CELL_H + 18}" font-family="{FONT}" font-size="15" '
               f'fill="#3b2a4a" text-anchor="middle">{escape(label)}</text>')


def write(build, name, cells, count):
    rows = (count + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * CELL_W, rows * (CELL_H + LABEL_H)
    body = "".join(cells)
    svg_path = build / f"wardrobe_{name}.svg"
    svg_path.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
                        f'<rect width="{width}" height="{height}" fill="#ffffff"/>{body}</svg>', encoding="utf-8")
    out = build / "wardrobe" / f"{name}.png"
    out.parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(["rsvg-convert", "-o", str(out), str(svg_path)], check=True, cwd=build)
    print(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build", help="build folder holding assets/res")
    parser.add_argument("--close", action="store_true", help="head and torso at full size instead of full length")
    parser.add_argument("--zoom", type=float, help="another figure scale (e.g. 2 to look at small pieces)")
    parser.add_argument("--only", type=int, nargs="*", help="only these sub-menu entries")
    args = parser.parse_args()
    # Full length is the dress room's framing (0.25), pixel for pixel; close up shows her head and
    # torso at their own size and the boy's upper half at 0.5.
    global CELL_W, CELL_H
    zoom, top = (1.0, 10) if args.close else (0.25, 0)
    if not args.close:
        CELL_W, CELL_H = 220, 570
    boy_zoom, boy_top = (0.5, 0) if args.close else (zoom, 0)
    if args.zoom:
        # Bigger cells for a bigger figure, so the same part of it shows.
        CELL_W, CELL_H = round(CELL_W * args.zoom / zoom), round(CELL_H * args.zoom / zoom)
        boy_zoom *= args.zoom / zoom
        zoom = args.zoom
    suffix = "_close" if args.close else ""
    build, assets = args.build, args.build / "assets"
    if not (assets / "res").is_dir():
        print(f"no built asset tree under {assets}", file=sys.stderr)
        return 1
    config = ROOT / "assets" / "Config"
    monsters = load(config / "Monster.json")
    entries = {e["ID"]: e for e in load(config / "ItemSubMenu.json")}
    items = {i["ID"]: i for i in load(config / "Item.json")}
    heroine = load(assets / "res/person/heroine.parts.json")
    tails = load(assets / "res/person/yuwei/yuwei.parts.json")
    boy = load(assets / "res/person/boy/boy.parts.json")
    h_origin = heroine["origin"]

    for role in (0, 1, 2):
        cells = []
        plain = heroine_base(heroine, tails, role)
        plain.add(0, "res/dress/dress_yifu00.png", ints(slots(monsters, 2, 40)[0]["Pos"]))
        cell(cells, plain, assets, 0, f"customer {role}: default", h_origin, zoom, top)
        index = 1
        for tool in HEROINE_TOOLS:
            for entry_id in ints(items[tool]["IconResID"]):
                if args.only and entry_id not in args.only:
                    continue
                figure = heroine_base(heroine, tails, role, TAILS.get(entry_id, "01"))
                if tool != 40:
                    figure.add(0, "res/dress/dress_yifu00.png", ints(slots(monsters, 2, 40)[0]["Pos"]))
                if tool == 37:
                    figure.add(HEADWEAR_ORDER, entries[entry_id]["Image"], HEADWEAR_OFFSET)
                else:
                    dress_up(figure, monsters, entries, 2, tool, entry_id)
                lock = ("free", "video", "gold")[entries[entry_id]["Lock"]] if entries[entry_id]["Lock"] in (0, 1, 2) else "?"
                price = f" {entries[entry_id]['Price']}" if entries[entry_id]["Lock"] else ""
                cell(cells, figure, assets, index, f"tool {tool} entry {entry_id} ({lock}{price})", h_origin, zoom, top)
                index += 1
        # Everything at once: a full outfit with a tail.
        full = heroine_base(heroine, tails, role, "06")
        for tool, entry_id in ((40, 102), (36, 111), (39, 120), (39, 122)):
            dress_up(full, monsters, entries, 2, tool, entry_id)
        full.add(HEADWEAR_ORDER, entries[131]["Image"], HEADWEAR_OFFSET)
        cell(cells, full, assets, index, "full outfit, tail 197", h_origin, zoom, top)
        write(build, f"heroine_{role}{suffix}", cells, index + 1)

    cells = []
    b_origin = (boy["origin"][0] * BOY_SCALE, boy["origin"][1] * BOY_SCALE)
    plain = boy_base(boy)
    for record in monsters:
        if record["SceneID"] == 4:
            plain.add(record["Zorder"], record["DefaultPic"], ints(record["Pos"]), scale=record["Scale"] / 10)
    cell(cells, plain, assets, 0, "boy: his own clothes", b_origin, boy_zoom, boy_top)
    index = 1
    for tool in BOY_TOOLS:
        for entry_id in ints(items[tool]["IconResID"]):
            if args.only and entry_id not in args.only:
                continue
            figure = boy_base(boy)
            for record in monsters:
                if record["SceneID"] == 4 and tool not in ints(record["ItemType"]):
                    figure.add(record["Zorder"], record["DefaultPic"], ints(record["Pos"]), scale=record["Scale"] / 10)
            dress_up(figure, monsters, entries, 4, tool, entry_id)
            lock = ("free", "video", "gold")[entries[entry_id]["Lock"]]
            price = f" {entries[entry_id]['Price']}" if entries[entry_id]["Lock"] else ""
            cell(cells, figure, assets, index, f"tool {tool} entry {entry_id} ({lock}{price})", b_origin, boy_zoom, boy_top)
            index += 1
    write(build, f"boy{suffix}", cells, index)
    return 0


if __name__ == "__main__":
    sys.exit(main())
