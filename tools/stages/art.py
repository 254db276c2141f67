"""Art: rasterises the hand-written SVGs of assets/art into res/ (see docs/assets/art.md).

Plain SVGs become one PNG each, sheets become one cropped PNG per part plus a
placement file, and templates become one picture per palette variant.
"""
import hashlib
import json
from pathlib import Path

from art import render, sources
from assetlib import replace_outputs

TOOLS = Path(__file__).resolve().parent.parent


def _record_path(work_dir, key):
    return work_dir / "records" / (hashlib.sha256(key.encode()).hexdigest()[:24] + ".json")


def _remove_stale(manifest, jobs, out):
    """Deletes pictures and parts files that an earlier build made and no source makes now."""
    current = {str(path.relative_to(out)) for job in jobs for path in job.outputs() + ([job.parts_file] if job.parts_file else [])}
    replace_outputs(manifest, current, out)


def build(ctx):
    work_dir = ctx.out / ".art"
    (work_dir / "records").mkdir(parents=True, exist_ok=True)
    code = [Path(__file__).resolve(), *sorted((TOOLS / "art").glob("*.py"))]
    jobs = sources.discover(ctx.assets / "art", ctx.res, code, ctx.root)

    stale = []
    for job in jobs:
        outputs = job.outputs() + ([_record_path(work_dir, job.key)] if job.parts else [])
        fresh, digest = ctx.up_to_date(job.key, job.inputs, outputs, extra=job.settings)
        if not fresh:
            stale.append((job, digest))

    def run(item):
        job, digest = item
        placements = render.render(ctx, job, work_dir)
        if placements is not None:
            _record_path(work_dir, job.key).write_text(json.dumps(placements, sort_keys=True))
        ctx.mark_built(job.key, digest)

    ctx.parallel(run, stale)
    records = {job.key: json.loads(_record_path(work_dir, job.key).read_text()) for job in jobs if job.parts}
    render.write_parts_files(jobs, records, ctx.res.parent)
    _remove_stale(work_dir / "outputs.json", jobs, ctx.res.parent)
    pictures = sum(len(job.outputs()) for job in jobs)
    print(f"[assets] art: {pictures} pictures from {len(jobs)} sources, {len(stale)} rebuilt", flush=True)
