#!/usr/bin/env python3
"""Draws frames of a built skeleton (its JSON, atlas and pages) into one PNG, for review.

    python3 tools/atlas/preview.py build/assets/res/home/start.json -a start01 -n 6 -o /tmp/start.png

Each cell shows the pose at one time (evenly spread over the animation, ends included),
with bounding boxes outlined in red. Pictures come from the atlas pages, so a wrong region
shows too. Additive slots are drawn with "screen", close enough for a look.
"""
import argparse
import itertools
import json
import math
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    from atlas import affine, pose  # noqa: E402
else:
    from . import affine, pose

FONT = "DejaVu Sans, sans-serif"
_filter_ids = itertools.count(1)


def read_atlas(path):
    """{region: (page file, page w, page h, x, y, w, h)} of a text atlas."""
    regions, page = {}, None
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        fields = line.split()
        if not fields or fields[0].startswith("#"):
            continue
        if fields[0] == "page":
            page = (fields[1], int(fields[2]), int(fields[3]))
        elif fields[0] == "region":
            regions[fields[1]] = (*page, *map(int, fields[2:6]))
    return regions


def _matrix(m):
    return "matrix(" + " ".join(f"{v:.5f}" for v in m) + ")"


def _frame_svg(skeleton, regions, animation, time, offset, skin=None):
    """SVG elements of one pose; skeleton space (y up) mapped by `offset` (an affine)."""
    state = pose.Pose(skeleton, animation, time, skin)
    out = []
    for slot in state.slots:
        attachment = state.attachment(slot)
        if attachment is None:
            continue
        if attachment.get("type") == "boundingbox":
            points = state.polygon(slot.name, slot.attachment)
            text = " ".join(f"{x:.1f},{y:.1f}" for x, y in (affine.apply(offset, *p) for p in points))
            out.append(f'<polygon points="{text}" fill="none" stroke="#e0204a" stroke-width="2" stroke-dasharray="6 4"/>')
            continue
        region = regions[attachment.get("region", slot.attachment)]
        page, page_w, page_h, rx, ry, rw, rh = region
        w, h = attachment["width"], attachment["height"]
        m = affine.multiply(offset, affine.multiply(state.placement(slot), (1, 0, 0, -1, 0, 0)))
        tint = tuple(c * t for c, t in zip(slot.colour, pose._colour(attachment.get("color", "ffffffff"))))
        style = ""
        if slot.blend in ("additive", "screen"):
            style = ' style="mix-blend-mode:screen"'
        elif slot.blend == "multiply":
            style = ' style="mix-blend-mode:multiply"'
        filter_attr = ""
        if any(abs(c - 1) > 1e-3 for c in tint[:3]):
            fid = f"tint{next(_filter_ids)}"
            r, g, b = tint[:3]
            out.append(
                f'<filter id="{fid}"><feColorMatrix type="matrix" values="{r:.3f} 0 0 0 0 0 {g:.3f} 0 0 0 0 0 {b:.3f} 0 0 0 0 0 1 0"/></filter>'
            )
            filter_attr = f' filter="url(#{fid})"'
        out.append(
            f'<g transform="{_matrix(m)}" opacity="{tint[3]:.3f}"{style}{filter_attr}>'
            f'<svg x="{-w / 2:.2f}" y="{-h / 2:.2f}" width="{w}" height="{h}" viewBox="{rx} {ry} {rw} {rh}" preserveAspectRatio="none">'
            f'<image href={quoteattr(page)} width="{page_w}" height="{page_h}"/></svg></g>'
        )
    return out, state


def _bounds(skeleton, animation, times, skin=None):
    xs, ys = [0.0], [0.0]
    for time in times:
        state = pose.Pose(skeleton, animation, time, skin)
        for slot in state.slots:
            a = state.attachment(slot)
            if a is None:
                continue
            if a.get("type") == "boundingbox":
                corners = state.polygon(slot.name, slot.attachment)
            else:
                m = state.placement(slot)
                w, h = a["width"] / 2, a["height"] / 2
                corners = [affine.apply(m, sx * w, sy * h) for sx in (-1, 1) for sy in (-1, 1)]
            xs += [c[0] for c in corners]
            ys += [c[1] for c in corners]
    return min(xs), min(ys), max(xs), max(ys)


def render(json_path, animation, frames, output, scale=1.0, background="#8fd6e0", columns=None, times=None, skin=None):
    json_path = Path(json_path)
    skeleton = json.loads(json_path.read_text(encoding="utf-8"))
    regions = read_atlas(json_path.with_suffix(".atlas"))
    if animation is None:
        times = [0.0]
    elif times is None:
        length = pose.duration(skeleton["animations"][animation])
        times = [length * i / max(1, frames - 1) for i in range(frames)]
    left, bottom, right, top = _bounds(skeleton, animation, times, skin)
    margin = 16
    cell_w, cell_h = (right - left) * scale + 2 * margin, (top - bottom) * scale + 2 * margin + 18
    columns = columns or min(len(times), max(1, int(1800 // cell_w)))
    rows = math.ceil(len(times) / columns)
    body = []
    for index, time in enumerate(times):
        cx, cy = (index % columns) * cell_w, (index // columns) * cell_h
        body.append(f'<rect x="{cx + 2}" y="{cy + 2}" width="{cell_w - 4}" height="{cell_h - 4}" fill="{background}" rx="8"/>')
        offset = (scale, 0, 0, -scale, cx + margin - left * scale, cy + margin + top * scale)
        elements, _ = _frame_svg(skeleton, regions, animation, time, offset, skin)
        body += elements
        ox, oy = affine.apply(offset, 0, 0)
        body.append(f'<path d="M{ox - 6:.1f},{oy:.1f}h12M{ox:.1f},{oy - 6:.1f}v12" stroke="#3b2a4a" stroke-width="1.5"/>')
        title = f"{animation or 'setup pose'}  t={time:.2f}s"
        body.append(
            f'<text x="{cx + cell_w / 2:.1f}" y="{cy + cell_h - 8:.1f}" font-family="{FONT}" font-size="13" fill="#3b2a4a" text-anchor="middle">{escape(title)}</text>'
        )
    width, height = math.ceil(columns * cell_w), math.ceil(rows * cell_h)
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
        f'<rect width="{width}" height="{height}" fill="#f4f1fa"/>{"".join(body)}</svg>\n'
    )
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=json_path.parent, delete=False) as file:
        file.write(svg)
    try:
        subprocess.run(["rsvg-convert", "--output", str(output), file.name], check=True, capture_output=True, text=True)
    finally:
        Path(file.name).unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("skeleton", help="a built skeleton .json (its .atlas and pages beside it)")
    parser.add_argument("-a", "--animation", help="animation to show (default: the setup pose)")
    parser.add_argument("-n", "--frames", type=int, default=6)
    parser.add_argument("-t", "--times", help="comma-separated times instead of even frames")
    parser.add_argument("-s", "--scale", type=float, default=1.0)
    parser.add_argument("-c", "--columns", type=int)
    parser.add_argument("--background", default="#8fd6e0")
    parser.add_argument("--skin", help="a named skin to show (its attachments before the default skin's)")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    times = [float(t) for t in args.times.split(",")] if args.times else None
    render(args.skeleton, args.animation, args.frames, args.output, args.scale, args.background, args.columns, times, args.skin)
    return 0


if __name__ == "__main__":
    sys.exit(main())
