"""Voices stage: the voice lines beyond the sound table (assets/sound/voices.json).

- the heroine's reactions: res/Sound/android/reaction_<name>.ogg;
- every customer wish of assets/Config/DialogTable.json spoken aloud:
  res/Sound/android/dialog/dialog_<ID>_<1|2>.ogg for "Dialog1" and "Dialog2".

Spoken by espeak-ng and encoded exactly like the table's voices (the sounds
stage's code and voice defaults). A dialog entry without its texts fails the
build, so every entry the hub can show has its line; files of entries that are
gone are removed. See docs/assets/sounds.md.
"""
import json
import tempfile
from pathlib import Path

from assetlib import AssetError, load_stage, replace_outputs

SOURCE = "sound/voices.json"
TABLE = "sound/sounds.json"
FOLDER = "res/Sound/android/"
REACTION_NAME = "reaction_{name}.ogg"
DIALOG_NAME = "dialog/dialog_{id}_{line}.ogg"
# Stream serial numbers after the table's (1000 + id).
SERIAL_BASE = 3000


def reaction_path(name):
    return FOLDER + REACTION_NAME.format(name=name)


def dialog_path(entry_id, line):
    return FOLDER + DIALOG_NAME.format(id=entry_id, line=line)


def build(ctx):
    sounds = load_stage(Path(__file__).with_name("sounds.py"))
    source_path = ctx.assets / SOURCE
    recipe = _read_json(source_path, "the voice lines")
    table = _read_json(ctx.assets / TABLE, "the sound table")
    defaults = table.get("voice", {})
    quality = table.get("encoder", {}).get("quality", 4)
    lines = _reaction_lines(recipe, source_path) + _dialog_lines(ctx, recipe, source_path)
    for serial, line in enumerate(lines):
        line["serial"] = SERIAL_BASE + serial
    ctx.parallel(lambda line: _build_line(ctx, sounds, defaults, quality, line), lines)
    replace_outputs(ctx.out / ".voices-outputs.json", [line["path"] for line in lines], ctx.out)


def _reaction_lines(recipe, source_path):
    reactions = recipe.get("reactions")
    if not isinstance(reactions, list) or not reactions:
        raise AssetError(f"{source_path}: needs a 'reactions' list")
    lines, names = [], set()
    for index, reaction in enumerate(reactions):
        name = reaction.get("name") if isinstance(reaction, dict) else None
        if not isinstance(name, str) or not name.isidentifier() or name in names:
            raise AssetError(f"{source_path}: reaction {index + 1} needs a new 'name' (letters, digits, _)")
        _need_text(reaction.get("text"), f"{source_path}: reaction {name}")
        names.add(name)
        lines.append({"path": reaction_path(name), "where": f"{source_path} (reaction {name})",
                      **{key: reaction[key] for key in ("text", "voice", "pitch", "speed", "peak_db") if key in reaction}})
    return lines


def _dialog_lines(ctx, recipe, source_path):
    dialog = recipe.get("dialog")
    if not isinstance(dialog, dict) or not isinstance(dialog.get("table"), str) or not dialog.get("keys"):
        raise AssetError(f"{source_path}: needs a 'dialog' object with its 'table' and 'keys'")
    table_path = ctx.assets / dialog["table"]
    entries = _read_json(table_path, "the dialog records")
    if not isinstance(entries, list):
        raise AssetError(f"{table_path}: must be an array of dialog records")
    lines, seen = [], set()
    settings = {key: dialog[key] for key in ("voice", "pitch", "speed", "peak_db") if key in dialog}
    for index, entry in enumerate(entries):
        entry_id = entry.get("ID") if isinstance(entry, dict) else None
        if not isinstance(entry_id, int) or entry_id in seen:
            raise AssetError(f"{table_path}: record {index + 1} needs a new integer 'ID'")
        seen.add(entry_id)
        for line, key in enumerate(dialog["keys"], start=1):
            where = f"{table_path} (ID {entry_id}, {key})"
            _need_text(entry.get(key), where)
            lines.append({"path": dialog_path(entry_id, line), "where": where, "text": entry[key], **settings})
    return lines


def _build_line(ctx, sounds, defaults, quality, line):
    target = ctx.out / line["path"]
    entry = {key: line[key] for key in ("text", "voice", "pitch", "speed", "peak_db") if key in line}
    settings = json.dumps({"entry": entry, "defaults": defaults, "quality": quality, "serial": line["serial"]},
                          sort_keys=True)
    key = f"voices:{line['path']}"
    fresh, digest = ctx.up_to_date(key, [Path(__file__), Path(sounds.__file__)], [target], extra=settings)
    if fresh:
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="lagoona-voice-") as work:
        wav = Path(work) / "line.wav"
        sounds.render_voice(ctx, entry, defaults, Path(work), wav, line["where"])
        sounds.encode(ctx, wav, target, quality, line["serial"], line["where"])
    if not target.is_file():
        raise AssetError(f"{line['where']}: no voice file was made")
    ctx.mark_built(key, digest)


def _need_text(text, where):
    if not isinstance(text, str) or not text.strip():
        raise AssetError(f"{where}: needs a text to speak")


def _read_json(path, what):
    try:
        return json.loads(Path(path).read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise AssetError(f"{path}: cannot read {what}: {error}") from None
