#!/usr/bin/env python3
"""Renders an ABC tune to a seamlessly looping 16-bit stereo WAV file.

Usage: make_music.py OUT.wav < settings.json
settings: {"abc": path, "loop_bars": n, "peak_db": -6, "soundfont": path, "gain": 0.4,
           "reverb": {"room-size": 0.6, "damp": 0.4, "width": 0.8, "level": 0.5}}

abc2midi turns the tune into MIDI and fluidsynth plays it with the sound font.
The loop is cut at the end of bar `loop_bars`, an exact bar boundary computed
from the tune's metre and tempo; whatever rings on after it (the tune's closing
rests, the release of the last notes, the reverb) is mixed back into the start,
as it sounds when the loop comes round again. Exits 1 with one line on failure.
"""
import json
import re
import subprocess
import sys
import tempfile
from fractions import Fraction
from pathlib import Path

from pcm import RATE, fold_tail, read_raw_float, scale_to_peak, write_wav

CHANNELS = 2
REVERB_KEYS = {"room-size", "damp", "width", "level"}


class MusicError(ValueError):
    pass


def bar_seconds(abc_text, source):
    """Length of one bar from the tune's M: (metre) and Q: (tempo) fields."""
    metre = re.search(r"^M:\s*(\d+)\s*/\s*(\d+)\s*$", abc_text, re.M)
    tempo = re.search(r"^Q:\s*(\d+)\s*/\s*(\d+)\s*=\s*(\d+)\s*$", abc_text, re.M)
    if not metre or not tempo:
        raise MusicError(f"{source}: needs a metre 'M:n/d' and a tempo 'Q:a/b=bpm'")
    bar = Fraction(int(metre.group(1)), int(metre.group(2)))
    beat = Fraction(int(tempo.group(1)), int(tempo.group(2)))
    return float(bar / beat * 60 / int(tempo.group(3)))


def run(command, what):
    result = subprocess.run(command, capture_output=True, text=True)
    output = result.stdout + result.stderr
    # abc2midi reports errors in the tune on its output and still exits 0.
    errors = [line for line in output.splitlines() if line.startswith("Error")]
    if result.returncode != 0 or errors:
        detail = "; ".join(errors) or output.strip()[-400:]
        raise MusicError(f"{what} failed: {detail}")
    return output


def render(settings, out_path):
    source = Path(settings["abc"])
    abc_text = source.read_text()
    loop_bars = int(settings["loop_bars"])
    if loop_bars < 1:
        raise MusicError(f"{source}: 'loop_bars' must be at least 1")
    loop_frames = round(loop_bars * bar_seconds(abc_text, source) * RATE)
    reverb = settings.get("reverb", {})
    unknown = set(reverb) - REVERB_KEYS
    if unknown:
        raise MusicError(f"{source}: unknown reverb setting(s) {', '.join(sorted(unknown))}")
    with tempfile.TemporaryDirectory(prefix="music-", dir=Path(out_path).parent) as work:
        midi = Path(work) / "tune.mid"
        raw = Path(work) / "tune.raw"
        run(["abc2midi", str(source), "1", "-o", str(midi)], f"{source}: abc2midi")
        command = ["fluidsynth", "-n", "-i", "-q", "-R", "1", "-C", "1", "-r", str(RATE),
                   "-g", str(settings.get("gain", 0.4)), "-o", "synth.cpu-cores=1",
                   "-F", str(raw), "-T", "raw", "-O", "float"]
        for key, value in sorted(reverb.items()):
            command += ["-o", f"synth.reverb.{key}={value}"]
        run(command + [settings["soundfont"], str(midi)], f"{source}: fluidsynth")
        rendered = read_raw_float(raw)
    try:
        looped = fold_tail(rendered, loop_frames, CHANNELS)
        looped = scale_to_peak(looped, float(settings.get("peak_db", -6.0)), str(source))
    except ValueError as error:
        raise MusicError(f"{source}: {error}") from None
    write_wav(out_path, looped, CHANNELS)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        render(json.load(sys.stdin), sys.argv[1])
    except KeyError as error:
        print(f"the settings lack {error}", file=sys.stderr)
        return 1
    except (MusicError, OSError, ValueError) as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
