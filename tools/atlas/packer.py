#!/usr/bin/env python3
"""Packs pictures into atlas pages and writes the text atlas (docs/formats/atlas.md).

Regions are never rotated or trimmed: each picture is copied as it is. Placement is
MaxRects with the best-short-side-fit rule over the pictures sorted by size and name,
so the same pictures always give the same pages. A page is the smallest power-of-two
rectangle (at most `max_size` a side) that holds everything left; what does not fit
goes on the next page.

    python3 tools/atlas/packer.py OUT_BASE a.png b.png ...   # OUT_BASE.atlas + OUT_BASE.png
"""
import sys
from dataclasses import dataclass, field
from pathlib import Path

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    from atlas import pngio  # noqa: E402
else:
    from . import pngio

PADDING = 2
MAX_SIZE = 2048


@dataclass
class Page:
    width: int
    height: int
    regions: dict = field(default_factory=dict)  # name -> (x, y, w, h), y down


class _MaxRects:
    def __init__(self, width, height):
        self.free = [(0, 0, width, height)]

    def insert(self, w, h):
        best, best_key = None, None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                key = (min(fw - w, fh - h), max(fw - w, fh - h), fy, fx)
                if best_key is None or key < best_key:
                    best, best_key = (fx, fy), key
        if best is None:
            return None
        self._split(best[0], best[1], w, h)
        return best

    def _split(self, x, y, w, h):
        pieces = []
        for fx, fy, fw, fh in self.free:
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                pieces.append((fx, fy, fw, fh))
                continue
            if x > fx:
                pieces.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                pieces.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                pieces.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                pieces.append((fx, y + h, fw, fy + fh - y - h))
        pieces = sorted(set(pieces))
        # Drop free rectangles that lie inside another one.
        self.free = [
            a
            for a in pieces
            if not any(b != a and b[0] <= a[0] and b[1] <= a[1] and b[0] + b[2] >= a[0] + a[2] and b[1] + b[3] >= a[1] + a[3] for b in pieces)
        ]


def _page_sizes(max_size):
    sizes, side = [], 16
    while side <= max_size:
        sizes += [(side, side), (side, side // 2), (side // 2, side)]
        side *= 2
    return sorted(set((w, h) for w, h in sizes if min(w, h) >= 16), key=lambda s: (s[0] * s[1], -s[0]))


def place_on_page(sizes, width, height, padding):
    """Places as many of `sizes` ([(name, (w, h))]) as fit, in order; returns name -> (x, y)."""
    rects = _MaxRects(width + padding, height + padding)
    placed = {}
    for name, (w, h) in sizes:
        spot = rects.insert(w + padding, h + padding)
        if spot is not None:
            placed[name] = spot
    return placed


def pack(sizes, max_size=MAX_SIZE, padding=PADDING):
    """Pages for pictures given as {name: (width, height)}."""
    order = sorted(sizes.items(), key=lambda item: (-max(item[1]), -item[1][0] * item[1][1], item[0]))
    for name, (w, h) in order:
        if w < 1 or h < 1 or w > max_size or h > max_size:
            raise ValueError(f"picture {name!r} ({w}x{h}) does not fit a {max_size}x{max_size} page")
    pages = []
    while order:
        chosen = None
        for width, height in _page_sizes(max_size):
            placed = place_on_page(order, width, height, padding)
            if len(placed) == len(order):
                chosen = (width, height, placed)
                break
        if chosen is None:
            width = height = max_size
            chosen = (width, height, place_on_page(order, width, height, padding))
        width, height, placed = chosen
        page = Page(width, height, {name: (*placed[name], w, h) for name, (w, h) in order if name in placed})
        pages.append(page)
        order = [item for item in order if item[0] not in placed]
    return pages


def page_file_names(base_name, count):
    """`base.png`, then `base_2.png`, ... for further pages."""
    return [f"{base_name}.png" if index == 0 else f"{base_name}_{index + 1}.png" for index in range(count)]


def atlas_text(pages, page_names, comment):
    lines = [f"# {comment}"]
    for page, page_name in zip(pages, page_names):
        lines.append(f"page {page_name} {page.width} {page.height}")
        for name, (x, y, w, h) in sorted(page.regions.items(), key=lambda item: (item[1][1], item[1][0], item[0])):
            lines.append(f"region {name} {x} {y} {w} {h}")
    return "\n".join(lines) + "\n"


def compose(page, images):
    """The page picture from name -> Image."""
    canvas = pngio.Image(page.width, page.height)
    for name, (x, y, _, _) in page.regions.items():
        canvas.blit(images[name], x, y)
    return canvas


def build(pictures, folder, base_name, comment, max_size=MAX_SIZE):
    """Packs {region name: PNG path} into `folder`/`base_name`.atlas and its page PNGs.

    Returns (atlas path, [page paths], {name: (width, height)}). Unreadable pictures raise
    pngio.PngError naming the file. Files are only rewritten when their bytes change.
    """
    images = {name: pngio.read(path) for name, path in pictures.items()}
    pages = pack({name: (image.width, image.height) for name, image in images.items()}, max_size)
    names = page_file_names(base_name, len(pages))
    folder = Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    page_paths = []
    for page, name in zip(pages, names):
        page_paths.append(_write_if_changed(folder / name, pngio.encode(compose(page, images))))
    atlas = _write_if_changed(folder / f"{base_name}.atlas", atlas_text(pages, names, comment).encode())
    return atlas, page_paths, {name: (image.width, image.height) for name, image in images.items()}


def _write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        temporary = path.with_name(path.name + ".tmp")
        temporary.write_bytes(data)
        temporary.replace(path)
    return path


def main(argv):
    if len(argv) < 2 or argv[0].startswith("-"):
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    base = Path(argv[0])
    pictures = {Path(p).stem: Path(p) for p in argv[1:]}
    try:
        atlas, pages, _ = build(pictures, base.parent, base.name, f"{base.name}: {len(pictures)} pictures")
    except (pngio.PngError, ValueError) as error:
        print(f"atlas: {error}", file=sys.stderr)
        return 1
    print(atlas, *pages)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
