"""Sounds stage: builds every file of the sound table (assets/sound/sounds.json)
as Ogg Vorbis under res/Sound/android/.

Three kinds of entry: "effect" (rendered by our synthesiser, tools/audio/synth.py),
"voice" (spoken by espeak-ng, trimmed and levelled by sox) and "music" (an ABC
tune in assets/music/, played by abc2midi and fluidsynth, see
tools/audio/make_music.py). Each file is rebuilt only when its entry, the
defaults of its kind or the code that makes it changed. See docs/assets/sounds.md.
"""
import json
import os
import sys
import tempfile
from pathlib import Path

from assetlib import AssetError

TABLE = "sound/sounds.json"
SOUND_FOLDER = "res/Sound/android/"
SOUND_COUNT = 46
MUSIC_IDS = (0, 1)
KINDS = ("effect", "voice", "music")
ENTRY_KEYS = {
    "effect": {"synth", "loop"},
    "voice": {"text", "voice", "pitch", "speed", "peak_db"},
    "music": {"abc", "loop_bars", "peak_db"},
}
COMMON_KEYS = {"id", "name", "path", "kind", "about"}
TOOLS = Path(__file__).resolve().parent.parent / "audio"
# Fixed sox settings: -D (no dither) and -R (repeatable) keep the output the same from run to run.
SOX = ["sox", "-D", "-R"]


def build(ctx):
    table_path = ctx.assets / TABLE
    table = _load_table(table_path)
    entries = sorted(table["sounds"], key=lambda e: (e["kind"] != "music", e["id"]))
    ctx.parallel(lambda entry: _build_entry(ctx, table, entry), entries)


def _build_entry(ctx, table, entry):
    source = f"{ctx.assets / TABLE} (id {entry['id']}, {Path(entry['path']).name})"
    target = ctx.out / entry["path"]
    kind = entry["kind"]
    defaults = table.get(kind, {})
    inputs = [Path(__file__), TOOLS / "pcm.py"]
    if kind == "effect":
        inputs += [TOOLS / "synth.py", TOOLS / "make_effect.py"]
    elif kind == "music":
        inputs += [TOOLS / "make_music.py", ctx.assets / entry["abc"]]
    settings = json.dumps({"entry": entry, "defaults": defaults, "encoder": table.get("encoder", {})}, sort_keys=True)
    key = f"sounds:{entry['path']}"
    fresh, digest = ctx.up_to_date(key, inputs, [target], extra=settings)
    if fresh:
        return
    target.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="lagoona-sound-") as work:
        wav = Path(work) / "sound.wav"
        if kind == "effect":
            _render_effect(ctx, entry, defaults, wav, source)
        elif kind == "voice":
            render_voice(ctx, entry, defaults, Path(work), wav, source)
        else:
            _render_music(ctx, entry, defaults, wav, source)
        encode(ctx, wav, target, table.get("encoder", {}).get("quality", 4), 1000 + entry["id"], source)
    ctx.mark_built(key, digest)


def encode(ctx, wav, target, quality, serial, source):
    """Encodes `wav` as Ogg Vorbis into `target`, whole or not at all."""
    encoded = target.with_name(target.name + ".part")
    try:
        # A fixed stream serial number: oggenc picks a random one otherwise.
        ctx.run(["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", str(encoded), str(wav)], source)
        os.replace(encoded, target)
    finally:
        encoded.unlink(missing_ok=True)


def _render_effect(ctx, entry, defaults, wav, source):
    recipe = dict(entry["synth"])
    recipe.setdefault("peak_db", defaults.get("peak_db", -3.0))
    recipe.setdefault("seed", entry["id"])
    recipe["loop"] = bool(entry.get("loop", False))
    ctx.run([sys.executable, str(TOOLS / "make_effect.py"), str(wav)], source, input=json.dumps(recipe))


def render_voice(ctx, entry, defaults, work, wav, source):
    """Speaks `entry["text"]` into `wav` with the entry's voice settings, or the defaults'."""
    setting = {key: entry.get(key, defaults.get(key)) for key in ("voice", "pitch", "speed", "peak_db")}
    spoken = work / "spoken.wav"
    ctx.run(["espeak-ng", "-v", str(setting["voice"]), "-p", str(setting["pitch"]), "-s", str(setting["speed"]),
             "-w", str(spoken), "--", entry["text"]], source)
    # Cut the silence espeak leaves around the words, soften the edges, resample
    # to the effects' rate and level the peak.
    ctx.run(SOX + [str(spoken), "-b", "16", str(wav),
                   "highpass", "90",
                   "silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%",
                   "fade", "t", "0.03", "reverse", "fade", "t", "0.005",
                   "rate", "-v", "44100",
                   "pad", "0.02", "0.05",
                   "gain", "-n", str(setting["peak_db"])], source)


def _render_music(ctx, entry, defaults, wav, source):
    soundfont = defaults.get("soundfont")
    if not soundfont or not Path(soundfont).is_file():
        raise AssetError(f"{source}: the sound font {soundfont} is missing (Debian package fluid-soundfont-gm)")
    settings = {
        "abc": str(ctx.assets / entry["abc"]),
        "loop_bars": entry["loop_bars"],
        "peak_db": entry.get("peak_db", defaults.get("peak_db", -6.0)),
        "soundfont": soundfont,
        "gain": defaults.get("gain", 0.4),
        "reverb": defaults.get("reverb", {}),
    }
    ctx.run([sys.executable, str(TOOLS / "make_music.py"), str(wav)], source, input=json.dumps(settings))


def _load_table(path):
    """Reads the table and checks its shape, so that a broken entry fails before anything is rendered."""
    try:
        table = json.loads(path.read_text())
    except (OSError, ValueError) as error:
        raise AssetError(f"{path}: cannot read the sound table: {error}") from None
    sounds = table.get("sounds") if isinstance(table, dict) else None
    if not isinstance(sounds, list):
        raise AssetError(f"{path}: needs a 'sounds' list")
    seen_ids, seen_paths = set(), set()
    for index, entry in enumerate(sounds):
        where = f"{path}: entry {index + 1}"
        if not isinstance(entry, dict):
            raise AssetError(f"{where}: must be an object")
        sound_id, kind, sound_path = entry.get("id"), entry.get("kind"), entry.get("path")
        if not isinstance(sound_id, int) or not 0 <= sound_id < SOUND_COUNT or sound_id in seen_ids:
            raise AssetError(f"{where}: 'id' must be a new id in 0..{SOUND_COUNT - 1}, got {sound_id!r}")
        where = f"{path}: id {sound_id}"
        if kind not in KINDS:
            raise AssetError(f"{where}: 'kind' must be one of {', '.join(KINDS)}")
        if (kind == "music") != (sound_id in MUSIC_IDS):
            raise AssetError(f"{where}: ids {MUSIC_IDS} and only those are music")
        if not (isinstance(sound_path, str) and sound_path.startswith(SOUND_FOLDER) and sound_path.endswith(".ogg")
                and "/" not in sound_path[len(SOUND_FOLDER):] and ".." not in sound_path):
            raise AssetError(f"{where}: 'path' must name an .ogg file directly in {SOUND_FOLDER}")
        if sound_path in seen_paths:
            raise AssetError(f"{where}: path {sound_path} is used twice")
        unknown = set(entry) - COMMON_KEYS - ENTRY_KEYS[kind]
        if unknown:
            raise AssetError(f"{where}: unknown key(s) {', '.join(sorted(unknown))} for a {kind}")
        _check_kind(entry, kind, path, where)
        seen_ids.add(sound_id)
        seen_paths.add(sound_path)
    missing = sorted(set(range(SOUND_COUNT)) - seen_ids)
    if missing:
        raise AssetError(f"{path}: no entry for id(s) {', '.join(map(str, missing))}")
    return table


def _check_kind(entry, kind, path, where):
    if kind == "effect" and not isinstance(entry.get("synth"), dict):
        raise AssetError(f"{where}: an effect needs a 'synth' recipe")
    if kind == "voice" and not (isinstance(entry.get("text"), str) and entry["text"].strip()):
        raise AssetError(f"{where}: a voice needs a 'text'")
    if kind == "music":
        abc = entry.get("abc")
        if not isinstance(abc, str) or not (path.parent.parent / abc).is_file():
            raise AssetError(f"{where}: 'abc' must name a tune file under assets/, got {abc!r}")
        if not isinstance(entry.get("loop_bars"), int) or entry["loop_bars"] < 1:
            raise AssetError(f"{where}: a tune needs 'loop_bars', the number of bars in its loop")
