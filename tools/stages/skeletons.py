"""Skeletons: expands the recipes of assets/skeletons into skeleton JSON, packs the pictures
each one uses into its own atlas, and writes both into res/ (see docs/assets/animation-assets.md).

assets/skeletons/res/<dir>/<name>.json  ->  res/<dir>/<name>.json, <name>.atlas, <name>.png
A recipe with "variants" gives one skeleton per variant, named by its "name" pattern.
Geometry comes from the art stage's placement files, so this stage runs after it.
"""
import json
from pathlib import Path

from assetlib import AssetError, read_outputs, replace_outputs

from atlas import packer, pngio, rig

TOOLS = Path(__file__).resolve().parent.parent
SOURCE_DIR = "skeletons"


def _dumps(value, indent=0, width=110):
    """JSON with every object or list that fits in `width` columns on one line."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = " " * (indent + 1)
    if isinstance(value, dict):
        items = [f"{inner}{json.dumps(key)}: {_dumps(item, indent + 1, width)}" for key, item in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [f"{inner}{_dumps(item, indent + 1, width)}" for item in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def _write_if_changed(path, text):
    data = text.encode("utf-8")
    if not path.exists() or path.read_bytes() != data:
        temporary = path.with_name(path.name + ".tmp")
        temporary.write_bytes(data)
        temporary.replace(path)


class _Job:
    def __init__(self, recipe, name, variant, folder):
        self.recipe, self.name, self.variant, self.folder = recipe, name, variant, folder
        self.skeleton, self.pictures = None, None

    @property
    def json_path(self):
        return self.folder / f"{self.name}.json"

    @property
    def atlas_path(self):
        return self.folder / f"{self.name}.atlas"


def _discover(ctx):
    source_dir = ctx.assets / SOURCE_DIR
    if not source_dir.is_dir():
        return []
    jobs, targets = [], {}
    for path in sorted(source_dir.rglob("*.json")):
        label = str(path.relative_to(ctx.root))
        if (source_dir / "res") not in path.parents:
            raise AssetError(f"{label}: skeleton recipes live under assets/{SOURCE_DIR}/res/")
        recipe = rig.Recipe(path, label)
        folder = ctx.res / path.parent.relative_to(source_dir / "res")
        for name, variant in recipe.outputs():
            job = _Job(recipe, name, variant, folder)
            if job.json_path in targets:
                raise AssetError(f"{label}: makes {job.json_path.relative_to(ctx.out)}, as {targets[job.json_path]} does")
            targets[job.json_path] = label
            jobs.append(job)
    return jobs


def build(ctx):
    work_dir = ctx.out / ".skeletons"
    work_dir.mkdir(parents=True, exist_ok=True)
    code = [Path(__file__).resolve(), *sorted((TOOLS / "atlas").glob("*.py")), TOOLS / "assetlib.py"]
    jobs = _discover(ctx)
    for job in jobs:
        job.skeleton, job.pictures = job.recipe.expand(ctx.res, job.variant, job.name)

    manifest = work_dir / "outputs.json"
    previous = read_outputs(manifest)
    stale, current = [], set()
    for job in jobs:
        sizes = {}
        for region, picture in job.pictures.items():
            try:
                sizes[region] = pngio.read_size(picture)
            except pngio.PngError as error:
                raise AssetError(f"{job.recipe.label}: {error}") from None
        pages = packer.pack(sizes)
        page_paths = [job.folder / name for name in packer.page_file_names(job.name, len(pages))]
        outputs = [job.json_path, job.atlas_path, *page_paths]
        for output in outputs:
            relative = str(output.relative_to(ctx.out))
            if output.exists() and relative not in previous and relative not in current:
                raise AssetError(f"{job.recipe.label}: would overwrite {relative}, which another stage made")
            current.add(relative)
        inputs = [job.recipe.path, *code, *job.recipe.parts_files(ctx.res), *job.pictures.values()]
        settings = json.dumps({"name": job.name, "variant": job.variant, "pictures": {k: str(v) for k, v in sorted(job.pictures.items())}})
        fresh, digest = ctx.up_to_date(f"skeletons:{job.json_path.relative_to(ctx.out)}", inputs, outputs, extra=settings)
        if not fresh:
            stale.append((job, digest))

    def run(item):
        job, digest = item
        comment = f"{job.name}.atlas: the pictures of {job.name}.json, made from {job.recipe.label}"
        try:
            packer.build(job.pictures, job.folder, job.name, comment)
        except (pngio.PngError, ValueError) as error:
            raise AssetError(f"{job.recipe.label}: {error}") from None
        _write_if_changed(job.json_path, _dumps(job.skeleton) + "\n")
        ctx.mark_built(f"skeletons:{job.json_path.relative_to(ctx.out)}", digest)

    ctx.parallel(run, stale)
    replace_outputs(manifest, current, ctx.out, previous)
    # The picture atlas leaves these to the skeletons' own atlases.
    parts = sorted({"res/" + str(Path(p).relative_to(ctx.res)) for job in jobs for p in job.pictures.values()})
    (work_dir / "pictures.json").write_text(json.dumps(parts, indent=0))
    print(f"[assets] skeletons: {len(jobs)} skeletons, {len(stale)} rebuilt", flush=True)
