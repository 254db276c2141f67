"""Contact sheet: every PNG under res/ on a checkerboard with its path, plus every parts
file reassembled from its recorded offsets (so a wrong offset shows), in
<out>/contact_sheet.png. Runs last so that it sees what the other stages made.
"""
import json
from pathlib import Path
from xml.sax.saxutils import escape, quoteattr

from art import png

COLUMNS = 8  # wide enough that the sheet stays under the renderer's 32767-pixel limit
CELL_W, CELL_H = 232, 236
BOX_W, BOX_H = 212, 180
ASSEMBLY_W, ASSEMBLY_H = 360, 400
MARGIN = 24
MAX_ZOOM = 1.5
FONT = "DejaVu Sans, sans-serif"


def _checker_defs():
    return (
        '<defs><pattern id="checker" width="16" height="16" patternUnits="userSpaceOnUse">'
        '<rect width="16" height="16" fill="#ffffff"/><rect width="8" height="8" fill="#d9dde3"/>'
        '<rect x="8" y="8" width="8" height="8" fill="#d9dde3"/></pattern></defs>'
    )


def _image(href, x, y, w, h):
    return f'<image x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" href={quoteattr(href)}/>'


def _label(text, x, y, size=10, weight="normal"):
    return (
        f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
        f'fill="#3b2a4a" text-anchor="middle">{escape(text)}</text>'
    )


def _thumbnail(out, path, x, y):
    w, h = png.size(path)
    zoom = min(MAX_ZOOM, BOX_W / w, BOX_H / h)
    tw, th = w * zoom, h * zoom
    relative = path.relative_to(out)
    name = str(path.relative_to(out / "res"))
    pieces = [
        f'<rect x="{x}" y="{y}" width="{BOX_W}" height="{BOX_H}" fill="url(#checker)" stroke="#b9c0ca"/>',
        _image(str(relative), x + (BOX_W - tw) / 2, y + (BOX_H - th) / 2, tw, th),
    ]
    line, lines = "", []
    for piece in name.split("/"):
        candidate = f"{line}/{piece}" if line else piece
        if len(candidate) > 30 and line:
            lines.append(line + "/")
            line = piece
        else:
            line = candidate
    lines.append(line + f"  {w}x{h}")
    for index, text in enumerate(lines[:3]):
        pieces.append(_label(text, x + BOX_W / 2, y + BOX_H + 15 + 13 * index))
    return "".join(pieces)


def _assemblies(out, parts_file):
    """(title, [(image path, centre x, centre y)], size) for each variant of a parts file."""
    sheet = json.loads(parts_file.read_text())
    ox, oy = sheet["origin"]
    title = str(parts_file.relative_to(out / "res"))
    assemblies = []
    for number, group in enumerate(sheet.get("preview", []), 1):
        variants = {}
        for name in group:
            part = sheet["parts"][name]
            images = part.get("images") or {"": part["image"]}
            for variant, image in images.items():
                places = [part["offset"]] + ([part["mirror_offset"]] if "mirror_offset" in part else [])
                for dx, dy in places:
                    variants.setdefault(variant, []).append((out / image, ox + dx, oy - dy, part["size"]))
        for variant, pieces in sorted(variants.items()):
            assemblies.append((f"{title} #{number} {variant}".strip(), pieces, sheet["size"]))
    return assemblies


def _svg(out, pictures, parts_files):
    body, y = [], MARGIN
    body.append(_label("Lagoona art: every picture under res/", MARGIN + COLUMNS * CELL_W / 2, y + 20, 22, "bold"))
    y += 48
    folder = None
    column = 0
    for path in pictures:
        here = path.parent.relative_to(out)
        if here != folder:
            if column:
                y += CELL_H
            folder, column = here, 0
            body.append(f'<text x="{MARGIN}" y="{y + 18}" font-family="{FONT}" font-size="16" font-weight="bold" fill="#3b2a4a">{escape(str(here))}/</text>')
            y += 28
        body.append(_thumbnail(out, path, MARGIN + column * CELL_W, y))
        column += 1
        if column == COLUMNS:
            column, y = 0, y + CELL_H
    if column:
        y += CELL_H
    assemblies = [item for parts_file in parts_files for item in _assemblies(out, parts_file)]
    if assemblies:
        body.append(f'<text x="{MARGIN}" y="{y + 18}" font-family="{FONT}" font-size="16" font-weight="bold" fill="#3b2a4a">assembled from the parts files</text>')
        y += 28
        per_row = max(1, (COLUMNS * CELL_W) // (ASSEMBLY_W + 12))
        for index, (title, pieces, (sw, sh)) in enumerate(assemblies):
            x = MARGIN + (index % per_row) * (ASSEMBLY_W + 12)
            top = y + (index // per_row) * (ASSEMBLY_H + 30)
            zoom = min(1.0, ASSEMBLY_W / sw, ASSEMBLY_H / sh)
            body.append(f'<rect x="{x}" y="{top}" width="{ASSEMBLY_W}" height="{ASSEMBLY_H}" fill="url(#checker)" stroke="#b9c0ca"/>')
            left = x + (ASSEMBLY_W - sw * zoom) / 2
            upper = top + (ASSEMBLY_H - sh * zoom) / 2
            for image, cx, cy, (w, h) in pieces:
                body.append(_image(str(image.relative_to(out)), left + (cx - w / 2) * zoom, upper + (cy - h / 2) * zoom, w * zoom, h * zoom))
            body.append(_label(title, x + ASSEMBLY_W / 2, top + ASSEMBLY_H + 16))
        rows = (len(assemblies) + per_row - 1) // per_row
        y += rows * (ASSEMBLY_H + 30)
    width = MARGIN * 2 + COLUMNS * CELL_W
    height = y + MARGIN
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">'
        f'{_checker_defs()}<rect width="{width}" height="{height}" fill="#f4f1fa"/>{"".join(body)}</svg>\n'
    )


def build(ctx):
    out = ctx.out
    # The picture atlas pages only repeat the pictures.
    pictures = sorted((p for p in ctx.res.rglob("*.png") if p.parent != ctx.res / "atlas"), key=lambda p: (str(p.parent), p.name))
    parts_files = sorted(ctx.res.rglob("*.parts.json"))
    target = out / "contact_sheet.png"
    listing = "\n".join(str(p.relative_to(out)) for p in pictures + parts_files)
    fresh, digest = ctx.up_to_date("contact_sheet", pictures + parts_files + [Path(__file__)], [target], extra=listing)
    if fresh:
        return
    source = out / "contact_sheet.svg"
    source.write_text(_svg(out, pictures, parts_files), encoding="utf-8")
    temporary = out / "contact_sheet.tmp.png"
    ctx.run(["rsvg-convert", "--output", str(temporary), str(source)], str(source))
    temporary.replace(target)
    ctx.mark_built("contact_sheet", digest)
    print(f"[assets] contact sheet: {len(pictures)} pictures -> {target}", flush=True)
