"""Picture atlas: packs each area's pictures of res/ onto a few pages and writes the map
the engine reads, res/atlas/pictures.atlas (see docs/assets/atlas.md).

res/<area>/**.png  ->  res/atlas/<area>.png, <area>_2.png, ...  and one map for all areas.
The separate pictures stay where they are: the engine falls back to them when the map or a
page cannot be read. Runs after every stage that makes pictures or names them.
"""
import json
from pathlib import Path

from assetlib import AssetError, replace_outputs

from atlas import packer, pictures, pngio

TOOLS = Path(__file__).resolve().parent.parent
FOLDER = "atlas"
MAP_NAME = "pictures.atlas"
# Every picture's edge pixels are repeated this far around it, so that filtering at
# its border (scaled, rotated, between pixels) samples its own edge as a texture of
# its own would, never a neighbour.
EXTRUDE = 2


def _skeleton_parts(ctx):
    try:
        return set(json.loads((ctx.out / ".skeletons" / "pictures.json").read_text()))
    except (OSError, ValueError):
        return set()


def _sizes(ctx):
    sizes = {}
    for path in sorted(ctx.res.rglob("*.png")):
        if path.parent == ctx.res / FOLDER:
            continue
        try:
            sizes["res/" + str(path.relative_to(ctx.res))] = pngio.read_size(path)
        except pngio.PngError as error:
            raise AssetError(str(error)) from None
    return sizes


def _groups(boxes):
    """The pictures in name order, cut into runs that each fill at most one page: pictures
    named alike (one tool's variants, one kind of outfit) are mostly used together, so a
    scene needs few of the area's pages."""
    def fits(group):
        order = sorted(group.items(), key=lambda item: (-max(item[1]), -item[1][0] * item[1][1], item[0]))
        return len(packer.place_on_page(order, pictures.MAX_PAGE, pictures.MAX_PAGE, 0)) == len(order)

    groups, current = [], {}
    for name in sorted(boxes):
        trial = {**current, name: boxes[name]}
        if current and not fits(trial):
            groups.append(current)
            trial = {name: boxes[name]}
        current = trial
    return groups + ([current] if current else [])


def _pack(area, files, sizes):
    """The area's pages; regions are the pictures' own rectangles, inside their extruded border."""
    boxes = {name: (sizes[name][0] + 2 * EXTRUDE, sizes[name][1] + 2 * EXTRUDE) for name in files}
    pages = [page for group in _groups(boxes) for page in packer.pack(group, pictures.MAX_PAGE, padding=0)]
    for page in pages:
        page.regions = {name: (x + EXTRUDE, y + EXTRUDE, *sizes[name]) for name, (x, y, _, _) in page.regions.items()}
    return pages


def _read(path):
    try:
        return pngio.read(path)
    except pngio.PngError as error:
        raise AssetError(str(error)) from None


def _compose(page, files):
    canvas = pngio.Image(page.width, page.height)
    rows = canvas.rows
    for name, (x, y, w, h) in page.regions.items():
        picture = _read(files[name])
        if (picture.width, picture.height) != (w, h):
            raise AssetError(f"{files[name]}: changed while the atlas was built")
        left, right = x * 4, (x + w) * 4
        for row_index, row in enumerate(picture.rows):
            # The row, with its first and last pixel repeated EXTRUDE times on either side.
            rows[y + row_index][left - EXTRUDE * 4 : right + EXTRUDE * 4] = row[:4] * EXTRUDE + row + row[-4:] * EXTRUDE
        for e in range(1, EXTRUDE + 1):
            rows[y - e][left - EXTRUDE * 4 : right + EXTRUDE * 4] = rows[y][left - EXTRUDE * 4 : right + EXTRUDE * 4]
            rows[y + h - 1 + e][left - EXTRUDE * 4 : right + EXTRUDE * 4] = rows[y + h - 1][left - EXTRUDE * 4 : right + EXTRUDE * 4]
    return canvas


def _write_if_changed(path, data):
    if not path.exists() or path.read_bytes() != data:
        temporary = path.with_name(path.name + ".tmp")
        temporary.write_bytes(data)
        temporary.replace(path)


def build(ctx):
    work_dir = ctx.out / ".picture_atlas"
    work_dir.mkdir(parents=True, exist_ok=True)
    folder = ctx.res / FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    code = [Path(__file__).resolve(), TOOLS / "atlas" / "packer.py", TOOLS / "atlas" / "pictures.py"]

    sizes = _sizes(ctx)
    sorting = pictures.plan(ctx.res, sizes, _skeleton_parts(ctx))
    jobs, stale = [], []
    for area, files in sorted(sorting.areas.items()):
        pages = _pack(area, files, sizes)
        names = packer.page_file_names(area, len(pages))
        outputs = [folder / name for name in names]
        settings = json.dumps({"area": area, "extrude": EXTRUDE, "pictures": sorted(files)})
        fresh, digest = ctx.up_to_date(f"picture_atlas:{area}", [*code, *files.values()], outputs, extra=settings)
        jobs.append((area, pages, names))
        if not fresh:
            stale.append((area, pages, outputs, files, digest))

    def run(item):
        area, pages, outputs, files, digest = item
        for page, output in zip(pages, outputs):
            _write_if_changed(output, pngio.encode(_compose(page, files)))
        ctx.mark_built(f"picture_atlas:{area}", digest)

    ctx.parallel(run, stale)

    lines = [f"# {MAP_NAME}: the packed pictures of res/, by the name the game uses (tools/stages/zz_picture_atlas.py)"]
    current = {str((folder / MAP_NAME).relative_to(ctx.out))}
    for area, pages, names in jobs:
        lines.append(packer.atlas_text(pages, names, f"area {area}").rstrip("\n"))
        current.update(str((folder / name).relative_to(ctx.out)) for name in names)
    _write_if_changed(folder / MAP_NAME, ("\n".join(lines) + "\n").encode())

    replace_outputs(work_dir / "outputs.json", current, ctx.out)
    (work_dir / "standalone.json").write_text(json.dumps(sorting.standalone, indent=1, sort_keys=True))

    packed = sum(len(files) for files in sorting.areas.values())
    page_count = sum(len(names) for _, _, names in jobs)
    print(f"[assets] picture atlas: {packed} pictures on {page_count} pages, {len(sorting.standalone)} on their own, "
          f"{len(stale)} areas rebuilt", flush=True)
