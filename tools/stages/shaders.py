"""Shaders stage: checks the GLSL ES 1.00 sources of assets/Shaders/ and copies
them to res/Shaders/ (see docs/game/boards.md).

Every shader is a vertex file (.vsh) and a fragment file (.fsh) with the same
name. Each file is compiled by glslangValidator as GLSL ES 1.00 (no #version
line, or "#version 100"); the painting boards' five pairs must all be there and
their fragment stages must sample the board's mask "u_texture1". A broken or
missing shader stops the build with a line naming the file.
"""
import re
import shutil
import subprocess
from pathlib import Path

from assetlib import AssetError

SOURCE_DIR = "Shaders"
OUTPUT_DIR = "Shaders"
STAGES = {".vsh": "vert", ".fsh": "frag"}
BOARD_MODES = ("Color", "ColorWithPalette", "ColorWithStencil", "Stencil", "EraserWithPalette")
BOARD_PREFIX = "GraphicsBoard_"
MASK_SAMPLER = re.compile(r"\buniform\s+sampler2D\s+u_texture1\s*;")
VERSION = re.compile(r"^\s*#\s*version\s+(\S+)", re.MULTILINE)


def build(ctx):
    source_dir = ctx.assets / SOURCE_DIR
    out_dir = ctx.res / OUTPUT_DIR
    sources = sorted(p for p in source_dir.glob("*") if p.suffix in STAGES) if source_dir.is_dir() else []
    _check_pairs(source_dir, sources)
    validator = shutil.which("glslangValidator")
    if validator is None:
        raise AssetError(f"{source_dir}: glslangValidator not found (Debian package glslang-tools)")

    def check_and_copy(source):
        target = out_dir / source.name
        fresh, digest = ctx.up_to_date(f"shaders:{source.name}", [source, Path(__file__)], [target])
        if fresh:
            return
        _check_source(validator, source)
        ctx.copy(source, target)
        ctx.mark_built(f"shaders:{source.name}", digest)

    ctx.parallel(check_and_copy, sources)
    wanted = {source.name for source in sources}
    if out_dir.is_dir():
        for stale in sorted(out_dir.iterdir()):
            if stale.name not in wanted:
                stale.unlink()
    print(f"[assets] shaders: {len(sources) // 2} pairs", flush=True)


def _check_pairs(source_dir, sources):
    names = {p.name for p in sources}
    for source in sources:
        partner = source.with_suffix(".fsh" if source.suffix == ".vsh" else ".vsh")
        if partner.name not in names:
            raise AssetError(f"{source}: no matching {partner.name}")
    for mode in BOARD_MODES:
        for suffix in STAGES:
            name = f"{BOARD_PREFIX}{mode}{suffix}"
            if name not in names:
                raise AssetError(f"{source_dir / name}: missing (a painting board mode needs it)")


def _check_source(validator, source):
    text = source.read_text(encoding="utf-8")
    version = VERSION.search(text)
    if version and version.group(1) != "100":
        raise AssetError(f"{source}: must be GLSL ES 1.00 (#version 100), not #version {version.group(1)}")
    if source.name.startswith(BOARD_PREFIX) and source.suffix == ".fsh" and not MASK_SAMPLER.search(text):
        raise AssetError(f"{source}: a painting board's fragment shader must sample the mask u_texture1")
    result = subprocess.run([validator, "-S", STAGES[source.suffix], str(source)], capture_output=True, text=True)
    if result.returncode != 0:
        # glslangValidator reports on stdout: "ERROR: 0:12: ..." lines.
        errors = [line.strip() for line in result.stdout.splitlines() if line.startswith("ERROR")]
        raise AssetError(f"{source}: does not compile as GLSL ES 1.00: {' | '.join(errors[:3]) or result.stderr.strip()}")
