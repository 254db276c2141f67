"""Finds the art sources and turns each into a render job.

assets/art/res/<path>.svg          -> res/<path>.png (the whole picture)
assets/art/res/<dir>/<name>.svg    with parts (elements carrying data-part="<part>")
                                   -> res/<dir>/<part>.png per part, cropped to its pixels,
                                      and their placement in res/<dir>/<name>.parts.json
Inside a sheet, elements with data-guide are drawn nowhere (they help while drawing).
assets/art/templates/**.svg        -> only through assets/art/palettes.json: one picture
                                      (or one set of parts) per palette variant
"""
import json
import re
import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass, field
from pathlib import Path

from assetlib import AssetError

SVG_NS = "{http://www.w3.org/2000/svg}"
HEX_COLOUR = re.compile(r"#[0-9a-fA-F]{6}(?![0-9a-fA-F])")
NUMBER = re.compile(r"^\s*(-?\d+(?:\.\d+)?)(?:px)?\s*$")


@dataclass
class Part:
    name: str
    output: Path
    pivot: tuple = None
    mirror: float = None  # x of a vertical line; the picture is placed a second time, mirrored across it


@dataclass
class Job:
    """One SVG text to rasterise, into one picture or into parts."""

    key: str
    label: str  # names the source in messages: the file, and the variant for templates
    inputs: list
    settings: str
    text: str
    size: tuple
    output: Path = None
    parts: list = field(default_factory=list)
    origin: tuple = (0.0, 0.0)
    preview: list = field(default_factory=list)
    places: dict = field(default_factory=dict)
    parts_file: Path = None
    variant: str = None
    sheet: str = None

    def outputs(self):
        return [self.output] if self.output else [part.output for part in self.parts]


def _number(text, label, what):
    match = NUMBER.match(text or "")
    if not match:
        raise AssetError(f"{label}: {what} must be a number of pixels, not {text!r}")
    return float(match.group(1))


def _point(text, label, what):
    pieces = (text or "").replace(",", " ").split()
    if len(pieces) != 2:
        raise AssetError(f"{label}: {what} must be two numbers 'x y', not {text!r}")
    return tuple(_number(piece, label, what) for piece in pieces)


def inspect(text, label):
    """(size, origin, [(part name, pivot, mirror)], preview, places) of an SVG text; a broken SVG raises AssetError."""
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        raise AssetError(f"{label}: not well-formed SVG: {error}") from None
    if root.tag != SVG_NS + "svg":
        raise AssetError(f"{label}: the root element is not an SVG <svg> element")
    width = _number(root.get("width"), label, "width")
    height = _number(root.get("height"), label, "height")
    if width != int(width) or height != int(height) or width <= 0 or height <= 0:
        raise AssetError(f"{label}: width and height must be whole positive pixel counts")
    size = (int(width), int(height))
    origin = _point(root.get("data-origin"), label, "data-origin") if root.get("data-origin") else (width / 2, height / 2)
    parts, seen = [], set()

    def walk(element, inside):
        name = element.get("data-part")
        if name is not None:
            if inside:
                raise AssetError(f"{label}: part {name!r} lies inside part {inside!r}")
            if not re.fullmatch(r"[A-Za-z0-9_]+", name):
                raise AssetError(f"{label}: part name {name!r} may hold only letters, digits and '_'")
            if name in seen:
                raise AssetError(f"{label}: part {name!r} appears twice")
            seen.add(name)
            pivot = element.get("data-pivot")
            mirror = element.get("data-mirror")
            parts.append(
                (
                    name,
                    _point(pivot, label, f"data-pivot of {name}") if pivot else None,
                    _number(mirror, label, f"data-mirror of {name}") if mirror else None,
                )
            )
        for child in element:
            walk(child, name or inside)

    walk(root, None)
    preview = [group.split() for group in (root.get("data-preview") or "").split("|") if group.split()]
    unknown = [name for group in preview for name in group if name not in seen]
    if unknown:
        raise AssetError(f"{label}: data-preview names unknown parts {unknown}")
    places = {}
    for item in (root.get("data-places") or "").split():
        name, _, at = item.partition(":")
        places[name] = _point(at, label, f"data-places entry {name!r}")
    return size, origin, parts, preview, places


def _relative(path, root):
    return str(Path(path).relative_to(root))


def _res_jobs(art_dir, res_dir, code, root):
    jobs = []
    for svg in sorted((art_dir / "res").rglob("*.svg")):
        label = _relative(svg, root)
        text = svg.read_text(encoding="utf-8")
        size, origin, parts, preview, places = inspect(text, label)
        relative = svg.relative_to(art_dir / "res")
        job = Job(key=f"art:{relative}", label=label, inputs=[svg, *code], settings="", text=text, size=size)
        if parts:
            folder = res_dir / relative.parent
            job.parts = [Part(name, folder / f"{name}.png", pivot, mirror) for name, pivot, mirror in parts]
            job.origin = origin
            job.preview = preview
            job.places = places
            job.parts_file = folder / f"{relative.stem}.parts.json"
            job.sheet = label
        else:
            job.output = res_dir / relative.with_suffix(".png")
        jobs.append(job)
    return jobs


def _load_palettes(path, label):
    try:
        table = json.loads(path.read_text(encoding="utf-8"))
    except ValueError as error:
        raise AssetError(f"{label}: not valid JSON: {error}") from None
    palettes = table.get("palettes", {})
    for name, palette in palettes.items():
        colours = palette.get("colours", {})
        for key, value in colours.items():
            if not HEX_COLOUR.fullmatch(value):
                raise AssetError(f"{label}: palette {name!r} colour {key!r} must be #rrggbb, not {value!r}")
        lowered = [value.lower() for value in colours.values()]
        if len(set(lowered)) != len(lowered):
            raise AssetError(f"{label}: palette {name!r} gives two keys the same colour; substitution needs them distinct")
        if not palette.get("variants"):
            raise AssetError(f"{label}: palette {name!r} has no variants")
        for variant, substitutions in palette["variants"].items():
            for key, value in substitutions.items():
                if key not in colours:
                    raise AssetError(f"{label}: palette {name!r} variant {variant!r} names unknown colour {key!r}")
                if not HEX_COLOUR.fullmatch(value):
                    raise AssetError(f"{label}: palette {name!r} variant {variant!r} colour {key!r} must be #rrggbb")
    return table


def substitute(text, colours, substitutions):
    """The template text with each key colour replaced by the variant's colour."""
    mapping = {colours[key].lower(): value.lower() for key, value in substitutions.items()}
    return HEX_COLOUR.sub(lambda match: mapping.get(match.group(0).lower(), match.group(0)), text)


def _template_jobs(art_dir, res_dir, code, root):
    table_path = art_dir / "palettes.json"
    if not table_path.exists():
        return [], set()
    label = _relative(table_path, root)
    table = _load_palettes(table_path, label)
    jobs, used = [], set()
    for entry in table.get("templates", []):
        template = art_dir / entry.get("template", "")
        palette_name = entry.get("palette")
        palette = table.get("palettes", {}).get(palette_name)
        if palette is None:
            raise AssetError(f"{label}: template {entry.get('template')!r} names unknown palette {palette_name!r}")
        if not template.is_file() or template.suffix != ".svg":
            raise AssetError(f"{label}: template {entry.get('template')!r} is not an SVG file under assets/art")
        pattern = entry.get("output", "")
        if not pattern.startswith("res/") or not pattern.endswith(".png") or "{variant}" not in pattern:
            raise AssetError(f"{label}: output {pattern!r} must be res/...png and hold {{variant}}")
        used.add(template)
        template_label = _relative(template, root)
        source = template.read_text(encoding="utf-8")
        colours = palette["colours"]
        if not any(colour.lower() in source.lower() for colour in colours.values()):
            raise AssetError(f"{template_label}: uses no colour of palette {palette_name!r}")
        settings = json.dumps({"entry": entry, "palette": palette}, sort_keys=True)
        for variant, substitutions in palette["variants"].items():
            variant_label = f"{template_label} (variant {variant})"
            text = substitute(source, colours, substitutions)
            size, origin, parts, preview, places = inspect(text, variant_label)
            wanted = entry.get("parts")
            if wanted is not None:
                missing = sorted(set(wanted) - {name for name, _, _ in parts})
                if missing:
                    raise AssetError(f"{label}: template {entry['template']!r} has no parts {missing}")
                parts = [part for part in parts if part[0] in wanted]
                preview = [kept for group in preview if (kept := [name for name in group if name in wanted])]
            if "origin" in entry:
                origin = _point(" ".join(map(str, entry["origin"])), label, "origin")
            job = Job(
                key=f"art:{entry['template']}:{palette_name}:{variant}",
                label=variant_label,
                inputs=[template, *code],
                settings=settings + variant,
                text=text,
                size=size,
                variant=variant,
            )
            if parts:
                if "{part}" not in pattern or not entry.get("parts_file"):
                    raise AssetError(f"{label}: template {entry['template']!r} has parts; its output needs {{part}} and a parts_file")
                job.parts = [
                    Part(name, res_dir.parent / pattern.format(part=name, variant=variant), pivot, mirror)
                    for name, pivot, mirror in parts
                ]
                job.origin = origin
                job.preview = preview
                job.places = places
                job.parts_file = res_dir.parent / entry["parts_file"]
                job.sheet = template_label
            else:
                job.output = res_dir.parent / pattern.format(part="", variant=variant)
            jobs.append(job)
    return jobs, used


def discover(art_dir, res_dir, code, root):
    """Every render job of assets/art; SVGs outside res/ and unused templates are errors."""
    art_dir, res_dir = Path(art_dir), Path(res_dir)
    if not art_dir.is_dir():
        return []
    jobs = _res_jobs(art_dir, res_dir, code, root)
    template_jobs, used = _template_jobs(art_dir, res_dir, code, root)
    for svg in sorted(art_dir.rglob("*.svg")):
        in_res = (art_dir / "res") in svg.parents
        if not in_res and svg not in used:
            raise AssetError(f"{_relative(svg, root)}: neither under assets/art/res/ nor a template of palettes.json")
    jobs += template_jobs
    targets = {}
    for job in jobs:
        for output in job.outputs():
            if output in targets:
                raise AssetError(f"{job.label}: writes {output.relative_to(res_dir.parent)}, as {targets[output]} does")
            targets[output] = job.label
    return jobs
