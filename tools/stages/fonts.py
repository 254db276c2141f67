"""Fonts: bundles the game's fonts and their licence into res/fonts/ from the installed
Debian package that assets/fonts/fonts.json names (see docs/assets/animation-assets.md).

Each file is copied byte for byte; a font must be an OpenType or TrueType file, and the
licence text must be there, so that the game never ships a font without its licence.
"""
import json
from pathlib import Path

from assetlib import AssetError

TABLE = "fonts/fonts.json"
FONT_MAGIC = (b"OTTO", b"\x00\x01\x00\x00", b"true")


def _load(ctx):
    path = ctx.assets / TABLE
    label = str(path.relative_to(ctx.root))
    try:
        table = json.loads(path.read_text(encoding="utf-8"))
    except OSError:
        raise AssetError(f"{label}: missing") from None
    except ValueError as error:
        raise AssetError(f"{label}: not valid JSON: {error}") from None
    entries = table.get("files")
    licence = table.get("licence")
    if not isinstance(entries, list) or not entries or not isinstance(licence, dict):
        raise AssetError(f"{label}: needs \"files\" (a list) and a \"licence\"")
    for entry in entries + [licence]:
        if not isinstance(entry, dict) or not isinstance(entry.get("from"), str) or not str(entry.get("to", "")).startswith("res/"):
            raise AssetError(f"{label}: every entry needs \"from\" and a \"to\" under res/")
    return path, label, table


def _check(entry, label, package, is_font, must_mention=None):
    source = Path(entry["from"])
    try:
        data = source.read_bytes()
    except OSError:
        raise AssetError(f"{label}: {source} is missing; install the Debian package {package} (scripts/deps.sh)") from None
    if is_font and data[:4] not in FONT_MAGIC:
        raise AssetError(f"{label}: {source} is not an OpenType or TrueType font")
    if must_mention and must_mention not in data.decode("utf-8", "replace"):
        raise AssetError(f"{label}: {source} does not read like the font's licence (no {must_mention!r})")
    return source


def build(ctx):
    path, label, table = _load(ctx)
    package = table.get("package", "that holds them")
    licence = table["licence"]
    jobs = [(entry, True, None) for entry in table["files"]] + [(licence, False, licence.get("must_mention"))]
    copied = 0
    for entry, is_font, must_mention in jobs:
        source = _check(entry, label, package, is_font, must_mention)
        target = ctx.out / entry["to"]
        key = f"fonts:{entry['to']}"
        fresh, digest = ctx.up_to_date(key, [source, path, Path(__file__)], [target], extra=entry["to"])
        if fresh:
            continue
        ctx.copy(source, target)
        ctx.mark_built(key, digest)
        copied += 1
    print(f"[assets] fonts: {len(jobs)} files, {copied} copied", flush=True)
