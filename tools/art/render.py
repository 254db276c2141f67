"""Rasterises render jobs with rsvg-convert and describes where the parts sit.

A part is drawn alone on the full canvas (a stylesheet hides every other part),
its visible pixels are measured, and it is drawn again into a picture cropped to
them with a small clear margin. Crops are whole pixels, so the cropped picture
holds exactly the pixels of the full canvas.
"""
import json
import os
import re
import tempfile
from pathlib import Path

from assetlib import AssetError

from art import png

MARGIN = 2
RSVG = "rsvg-convert"


def _rsvg(ctx, job, svg, target, extra=()):
    ctx.run([RSVG, *extra, "--output", str(target), str(svg)], job.label)


def _publish(temporary, target):
    target.parent.mkdir(parents=True, exist_ok=True)
    os.replace(temporary, target)


def _crop(bounds, size):
    x, y, w, h = bounds
    return x - MARGIN, y - MARGIN, w + 2 * MARGIN, h + 2 * MARGIN


def _placement(job, part, rect, res_root):
    """Where the cropped part goes, relative to the sheet's origin, y up (the engine's axes)."""
    x, y, w, h = rect
    ox, oy = job.origin
    record = {
        "image": str(part.output.relative_to(res_root)),
        "size": [w, h],
        "offset": [round(x + w / 2 - ox, 2), round(oy - (y + h / 2), 2)],
        "rect": [x, y, w, h],
    }
    if part.mirror is not None:
        record["mirror_offset"] = [round(2 * part.mirror - (x + w / 2) - ox, 2), record["offset"][1]]
    if part.pivot:
        px, py = part.pivot
        record["pivot"] = [round(px - ox, 2), round(oy - py, 2)]
        record["anchor"] = [round((px - x) / w, 4), round(1 - (py - y) / h, 4)]
    return record


def render(ctx, job, work_dir):
    """Renders one job; returns its placement record (None for a plain picture)."""
    with tempfile.TemporaryDirectory(dir=work_dir) as scratch:
        scratch = Path(scratch)
        svg = scratch / "source.svg"
        svg.write_text(job.text, encoding="utf-8")
        if job.output:
            temporary = scratch / "out.png"
            _rsvg(ctx, job, svg, temporary)
            _publish(temporary, job.output)
            return None
        placements = {}
        for part in job.parts:
            style = scratch / f"{part.name}.css"
            style.write_text(f'[data-guide], [data-part]:not([data-part="{part.name}"]) {{ display: none; }}\n')
            full = scratch / f"{part.name}.full.png"
            _rsvg(ctx, job, svg, full, ["--stylesheet", str(style)])
            bounds = png.visible_bounds(full)
            if bounds is None:
                raise AssetError(f"{job.label}: part {part.name!r} draws nothing")
            x, y, w, h = _crop(bounds, job.size)
            cropped = scratch / f"{part.name}.png"
            _rsvg(
                ctx,
                job,
                svg,
                cropped,
                ["--stylesheet", str(style), "--page-width", str(w), "--page-height", str(h), f"--left={-x}", f"--top={-y}"],
            )
            _publish(cropped, part.output)
            placements[part.name] = _placement(job, part, (x, y, w, h), ctx.res.parent)
        return placements


def _dumps(value):
    """Indented JSON with short lists of numbers kept on one line."""
    text = json.dumps(value, indent=1, sort_keys=True)
    one_line = lambda match: "[" + ", ".join(item.strip() for item in match.group(1).split(",")) + "]"
    return re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", one_line, text) + "\n"


def write_parts_files(jobs, records, res_root):
    """One placement file per sheet; variants of a template must line up exactly."""
    sheets = {}
    for job in jobs:
        if not job.parts:
            continue
        sheet = sheets.setdefault(
            job.parts_file,
            {
                "sheet": job.sheet,
                "size": list(job.size),
                "origin": [round(v, 2) for v in job.origin],
                "axes": "offset, mirror_offset, pivot and places: from the origin to the part's centre (its mirrored copy's centre), "
                "its pivot and the named places, x right, y up, in pixels; "
                "rect: x, y, w, h on the sheet, y down; anchor: the pivot inside the picture (0..1, y up)",
                "parts": {},
                "preview": job.preview,
                "places": {
                    name: [round(px - job.origin[0], 2), round(job.origin[1] - py, 2)] for name, (px, py) in job.places.items()
                },
            },
        )
        for name, record in records[job.key].items():
            entry = sheet["parts"].setdefault(name, {key: value for key, value in record.items() if key != "image"})
            geometry = {key: value for key, value in record.items() if key != "image"}
            if geometry != {key: value for key, value in entry.items() if key not in ("image", "images")}:
                raise AssetError(f"{job.label}: part {name!r} does not line up with the other variants")
            if job.variant is None:
                entry["image"] = record["image"]
            else:
                entry.setdefault("images", {})[job.variant] = record["image"]
    for path, sheet in sheets.items():
        text = _dumps(sheet)
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
