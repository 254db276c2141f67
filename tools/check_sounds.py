#!/usr/bin/env python3
"""Checks the built sounds against the sound table (assets/sound/sounds.json).

Every entry must exist at its path as Ogg Vorbis, decode, and have a sane length
and level: music at least 60 s and quieter than the effects, nothing clipped,
nothing silent. One-shot sounds must start and end near silence; loops must join
without a click: the step across the seam may be no larger than the steps next
to it, and a looping effect keeps its level across the seam.

Usage: check_sounds.py --assets BUILD/assets [--table assets/sound/sounds.json] [-v]
Exits 1 and names every failing file.
"""
import argparse
import array
import json
import math
import subprocess
import sys
from pathlib import Path

SOUND_FOLDER = "res/Sound/android/"
SOUND_COUNT = 46
MUSIC_IDS = {0, 1}

MIN_MUSIC_SECONDS = 60.0
MAX_SHORT_SECONDS = 3.0
MAX_PEAK_DB = -1.0            # below full scale, with room for the codec's overshoot
MIN_EFFECT_PEAK_DB = -12.0
MUSIC_PEAK_DB = (-9.0, -4.5)
EDGE_LEVEL = 0.02             # largest first or last sample of a one-shot sound
SEAM_WINDOW_S = 0.01          # the steps next to a seam are measured this far
SEAM_SLACK = 1.5              # the seam's step may exceed the largest nearby step by this factor
SEAM_FLOOR = 0.003            # steps smaller than this never click
LEVEL_WINDOW_S = 0.02
MAX_SEAM_LEVEL_DB = 6.0


class Decoded:
    def __init__(self, channels, rate, samples):
        self.channels = channels
        self.rate = rate
        self.samples = samples

    @property
    def frames(self):
        return len(self.samples) // self.channels

    def channel(self, index):
        return self.samples[index::self.channels]


def sox_info(path, flag):
    result = subprocess.run(["soxi", flag, str(path)], capture_output=True, text=True)
    if result.returncode != 0:
        raise ValueError(f"soxi cannot read it: {result.stderr.strip()}")
    return result.stdout.strip()


def decode(path):
    channels = int(sox_info(path, "-c"))
    rate = int(sox_info(path, "-r"))
    result = subprocess.run(["sox", "-D", str(path), "-t", "raw", "-e", "floating-point", "-b", "32", "-"],
                            capture_output=True)
    if result.returncode != 0:
        raise ValueError(f"does not decode: {result.stderr.decode(errors='replace').strip()}")
    samples = array.array("f")
    samples.frombytes(result.stdout)
    return Decoded(channels, rate, samples)


def db(value):
    return 20.0 * math.log10(value) if value > 0 else -math.inf


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0


def seam_problems(sound, is_effect):
    problems = []
    window = max(2, round(SEAM_WINDOW_S * sound.rate))
    level_window = round(LEVEL_WINDOW_S * sound.rate)
    worst = 0.0
    for c in range(sound.channels):
        x = sound.channel(c)
        jump = abs(x[0] - x[-1])
        around = list(x[-window:]) + list(x[:window])
        nearby = max(abs(b - a) for a, b in zip(around[:window - 1], around[1:window]))
        nearby = max(nearby, max(abs(b - a) for a, b in zip(around[window:-1], around[window + 1:])))
        allowed = max(SEAM_FLOOR, SEAM_SLACK * nearby)
        worst = max(worst, jump / allowed)
        if jump > allowed:
            problems.append(f"clicks at the loop seam (step {jump:.4f}, nearby steps up to {nearby:.4f})")
        if is_effect:
            change = abs(db(rms(x[-level_window:])) - db(rms(x[:level_window])))
            if change > MAX_SEAM_LEVEL_DB:
                problems.append(f"level jumps by {change:.1f} dB at the loop seam")
    return problems, worst


def check_table(table):
    problems = []
    ids = [entry.get("id") for entry in table]
    if sorted(ids) != list(range(SOUND_COUNT)):
        problems.append(f"the table must hold ids 0..{SOUND_COUNT - 1} once each")
    paths = [entry.get("path", "") for entry in table]
    if len(set(paths)) != len(paths):
        problems.append("the table names a path twice")
    for entry in table:
        path = entry.get("path", "")
        if not (path.startswith(SOUND_FOLDER) and path.endswith(".ogg") and "/" not in path[len(SOUND_FOLDER):]):
            problems.append(f"id {entry.get('id')}: path {path!r} is not an .ogg file in {SOUND_FOLDER}")
        if (entry.get("kind") == "music") != (entry.get("id") in MUSIC_IDS):
            problems.append(f"id {entry.get('id')}: only ids 0 and 1 are music")
    return problems


def check_sound(entry, path):
    """Returns (problems, summary line)."""
    if not path.is_file():
        return ["is missing"], ""
    try:
        if sox_info(path, "-t") != "vorbis":
            return ["is not Ogg Vorbis"], ""
        sound = decode(path)
    except ValueError as error:
        return [str(error)], ""
    if sound.frames == 0:
        return ["is empty"], ""
    problems = []
    seconds = sound.frames / sound.rate
    top = max(abs(min(sound.samples)), abs(max(sound.samples)))
    level = rms(sound.samples)
    music = entry["kind"] == "music"
    looping = music or entry.get("loop", False)
    if music and seconds < MIN_MUSIC_SECONDS:
        problems.append(f"lasts {seconds:.1f} s, music needs at least {MIN_MUSIC_SECONDS:.0f} s")
    if not music and seconds > MAX_SHORT_SECONDS:
        problems.append(f"lasts {seconds:.2f} s, longer than {MAX_SHORT_SECONDS:.0f} s")
    if db(top) > MAX_PEAK_DB:
        problems.append(f"peaks at {db(top):.1f} dBFS, above {MAX_PEAK_DB:.0f} dBFS")
    if music and not MUSIC_PEAK_DB[0] <= db(top) <= MUSIC_PEAK_DB[1]:
        problems.append(f"music peaks at {db(top):.1f} dBFS, outside {MUSIC_PEAK_DB[0]:.1f}..{MUSIC_PEAK_DB[1]:.1f}")
    if not music and db(top) < MIN_EFFECT_PEAK_DB:
        problems.append(f"peaks at {db(top):.1f} dBFS, too quiet")
    seam = 0.0
    if looping:
        found, seam = seam_problems(sound, not music)
        problems += found
    else:
        edge = max(max(abs(v) for v in sound.samples[:sound.channels]),
                   max(abs(v) for v in sound.samples[-sound.channels:]))
        if edge > EDGE_LEVEL:
            problems.append(f"starts or ends at level {edge:.3f}, not near silence (a click)")
    summary = (f"{entry['id']:>2} {path.name:<32} {seconds:7.2f} s  peak {db(top):6.1f} dBFS  "
               f"rms {db(level):6.1f} dBFS" + (f"  seam {seam:.2f} of allowed" if looping else ""))
    return problems, summary


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", required=True, help="the built asset tree (holds res/)")
    parser.add_argument("--table", default=str(root / "assets" / "sound" / "sounds.json"))
    parser.add_argument("-v", "--verbose", action="store_true", help="print every sound's figures")
    args = parser.parse_args()

    try:
        table = json.loads(Path(args.table).read_text())["sounds"]
    except (OSError, ValueError, KeyError, TypeError) as error:
        print(f"{args.table}: cannot read the sound table: {error}")
        return 1
    failures = [f"{args.table}: {problem}" for problem in check_table(table)]
    for entry in sorted(table, key=lambda e: e.get("id", -1)):
        path = Path(args.assets) / entry.get("path", "")
        problems, summary = check_sound(entry, path)
        if args.verbose and summary:
            print(summary)
        failures += [f"{path}: {problem}" for problem in problems]
    for failure in failures:
        print(f"FAIL {failure}")
    print(f"{len(table)} sounds checked, {len(failures)} problem(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
