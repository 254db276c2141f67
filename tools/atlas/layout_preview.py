#!/usr/bin/env python3
"""Draws a built layout (.csb, docs/formats/layout.md) into a PNG, for review, with the
skeletons the game code puts into its holder panels.

    python3 tools/atlas/layout_preview.py build/assets/res/home.csb -o /tmp/home.png \\
        --hold Panel_person=res/home/fengmian:animation:0.5 --hold Panel_start=res/home/start:start02:0:1.2

`--hold NAME=SKELETON:ANIMATION:TIME[:SCALE]` draws that skeleton posed at TIME as a child of
node NAME; `--frame N` applies the layout's own timeline at frame N; `--show NAME` and
`--hide NAME` change a node's visibility as the game code would. Images, buttons (their
normal picture), panel colours and texts are drawn; texts use the font family, not the file.
"""
import argparse
import json
import math
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from art import png  # noqa: E402
from atlas import affine, preview  # noqa: E402

WIDGETS = {"ImageView", "Button", "Text", "TextAtlas", "LoadingBar"}


def _ease(name, t):
    if name == "constant":
        return 0.0 if t < 1 else 1.0
    if not name or name == "linear":
        return t
    way = "InOut" if name.endswith("InOut") else "Out" if name.endswith("Out") else "In"
    base = name[: -len(way)]
    power = {"quad": 2, "cubic": 3, "quart": 4, "quint": 5}.get(base)
    if base == "sine":
        curve = lambda x: 1 - math.cos(x * math.pi / 2)
    elif power:
        curve = lambda x: x**power
    elif base == "back":
        curve = lambda x: x * x * (2.70158 * x - 1.70158)
    else:
        curve = lambda x: x * x
    if way == "In":
        return curve(t)
    if way == "Out":
        return 1 - curve(1 - t)
    return curve(2 * t) / 2 if t < 0.5 else 1 - curve(2 - 2 * t) / 2


def _track_value(keyframes, frame):
    if frame <= keyframes[0]["frame"]:
        return keyframes[0]["value"]
    for key, following in zip(keyframes, keyframes[1:]):
        if frame < following["frame"]:
            f = _ease(key.get("easing"), (frame - key["frame"]) / (following["frame"] - key["frame"]))
            a, b = key["value"], following["value"]
            if isinstance(a, bool) or isinstance(a, str) or isinstance(a, dict):
                return a if f < 1 else b
            if isinstance(a, list) or isinstance(b, list):
                a = a if isinstance(a, list) else [a, a]
                b = b if isinstance(b, list) else [b, b]
                return [x + (y - x) * f for x, y in zip(a, b)]
            return a + (b - a) * f
    return keyframes[-1]["value"]


class _Drawer:
    def __init__(self, res_root, holds, overrides):
        self.res_root, self.holds, self.overrides = Path(res_root), holds, overrides
        self.out = []

    def picture(self, value):
        if isinstance(value, dict):
            value = value.get("file")
        if not isinstance(value, str):
            return None
        for candidate in (self.res_root.parent / value, self.res_root / value):
            if candidate.is_file():
                return candidate
        return None

    def size(self, node):
        kind = node["type"]
        picture = self.picture(node.get("normal") if kind == "Button" else node.get("image"))
        if kind in ("ImageView", "Button", "LoadingBar") and picture and not node.get("scale9"):
            return png.size(picture)
        if kind == "Text":
            return tuple(node.get("areaSize", [0, 0]))
        return tuple(node.get("size", [0, 0]))

    def draw(self, node, parent, opacity=1.0):
        name = node.get("name", "")
        visible = self.overrides.get(name, node.get("visible", True))
        if not visible:
            return
        kind = node["type"]
        w, h = self.size(node)
        anchor = node.get("anchor", [0.5, 0.5] if kind in WIDGETS else [0, 0])
        scale = node.get("scale", 1)
        sx, sy = (scale, scale) if not isinstance(scale, list) else scale
        x, y = node.get("position", [0, 0])
        m = affine.multiply(parent, affine.local(x, y, -node.get("rotation", 0), sx, sy))
        m = affine.multiply(m, affine.local(-anchor[0] * w, -anchor[1] * h))
        opacity *= node.get("opacity", 255) / 255
        flip = affine.multiply(m, (1, 0, 0, -1, 0, h))  # y-down box from the node's top-left
        matrix = "matrix(" + " ".join(f"{v:.4f}" for v in flip) + ")"
        background = node.get("background", {})
        if kind in ("Panel", "Layout", "ScrollView") and "color" in background:
            colour = background["color"]
            fill = colour if isinstance(colour, str) else "rgb({},{},{})".format(*colour)
            alpha = background.get("opacity", 255) / 255 * opacity
            self.out.append(f'<rect transform="{matrix}" width="{w}" height="{h}" fill="{fill}" opacity="{alpha:.3f}"/>')
        if kind in ("ImageView", "Button"):
            picture = self.picture(node.get("normal") if kind == "Button" else node.get("image"))
            if picture:
                href = quoteattr(str(picture.relative_to(self.res_root)))
                self.out.append(f'<image transform="{matrix}" width="{w}" height="{h}" href={href} opacity="{opacity:.3f}" preserveAspectRatio="none"/>')
        if kind == "Text" and node.get("text"):
            colour = node.get("textColor", "#000000")
            fill = colour[:7] if isinstance(colour, str) else "rgb({},{},{})".format(*colour[:3])
            anchor_x = {"left": ("start", 0), "center": ("middle", w / 2), "right": ("end", w)}[node.get("hAlign", "left")]
            self.out.append(
                f'<text transform="{matrix}" x="{anchor_x[1]}" y="{h / 2}" text-anchor="{anchor_x[0]}" dominant-baseline="central" '
                f'font-family="Comic Neue" font-weight="bold" font-size="{node.get("fontSize", 24)}" fill="{fill}" opacity="{opacity:.3f}">{escape(node["text"])}</text>'
            )
        for child in sorted(node.get("children", []), key=lambda c: c.get("z", 0)):
            self.draw(child, m, opacity)
        if name in self.holds:
            path, animation, time, skeleton_scale = self.holds[name]
            skeleton = json.loads((self.res_root.parent / f"{path}.json").read_text())
            regions = preview.read_atlas(self.res_root.parent / f"{path}.atlas")
            folder = Path(path).parent.relative_to("res")
            regions = {k: (str(folder / v[0]), *v[1:]) for k, v in regions.items()}
            # The skeleton's origin sits at the panel's bottom-left corner, in y-up space.
            origin = affine.multiply(m, affine.local(0, 0, 0, skeleton_scale, skeleton_scale))
            elements, _ = preview._frame_svg(skeleton, regions, animation, time, origin)
            self.out += [e for e in elements if not e.startswith("<polygon")]


def _apply_timeline(document, frame):
    timeline = document.get("timeline")
    if not timeline:
        return
    nodes = {}

    def collect(node):
        nodes.setdefault(node.get("name", ""), node)
        for child in node.get("children", []):
            collect(child)

    collect(document["root"])
    for track in timeline.get("tracks", []):
        node = nodes.get(str(track.get("target", "")).split("/")[-1])
        if node is None:
            continue
        value = _track_value(track["keyframes"], frame)
        key = {"visible": "visible", "opacity": "opacity", "position": "position", "scale": "scale", "rotation": "rotation", "color": "color", "image": "image"}[track["property"]]
        node[key] = round(value) if key == "opacity" else value


def render(layout, output, holds=None, overrides=None, frame=None, size=(640, 960), centre=False):
    layout = Path(layout)
    res_root = next(parent for parent in layout.parents if parent.name == "res")
    document = json.loads(layout.read_text(encoding="utf-8"))
    if frame is not None:
        _apply_timeline(document, frame)
    drawer = _Drawer(res_root, holds or {}, overrides or {})
    width, height = size
    base = (1, 0, 0, -1, width / 2 if centre else 0, height / 2 if centre else height)
    drawer.draw(document["root"], base)
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">'
        f'<rect width="{width}" height="{height}" fill="#3b2a4a"/>{"".join(drawer.out)}</svg>'
    )
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=res_root, delete=False) as file:
        file.write(svg)
    try:
        subprocess.run(["rsvg-convert", "--output", str(output), file.name], check=True, capture_output=True)
    finally:
        Path(file.name).unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("layout")
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("--hold", action="append", default=[], help="NAME=SKELETON:ANIMATION:TIME[:SCALE]")
    parser.add_argument("--show", action="append", default=[])
    parser.add_argument("--hide", action="append", default=[])
    parser.add_argument("--frame", type=int, help="apply the layout's timeline at this frame")
    parser.add_argument("--size", default="640x960")
    parser.add_argument("--centre", action="store_true", help="put the layout's origin at the middle (for pieces)")
    args = parser.parse_args()
    holds = {}
    for item in args.hold:
        name, _, value_text = item.partition("=")
        parts = value_text.split(":")
        holds[name] = (parts[0], parts[1] or None, float(parts[2]), float(parts[3]) if len(parts) > 3 else 1.0)
    overrides = {name: True for name in args.show} | {name: False for name in args.hide}
    width, height = (int(v) for v in args.size.split("x"))
    render(args.layout, args.output, holds, overrides, args.frame, (width, height), args.centre)
    return 0


if __name__ == "__main__":
    sys.exit(main())
