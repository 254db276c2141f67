"""Tests of the sound pipeline: the synthesiser's loops and errors, the music
loop folding, and the sounds stage's table checks and incremental builds."""
import copy
import json
import os
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE = Path(os.environ.get("LAGOONA_SOURCE", Path(__file__).resolve().parents[2]))
sys.path[:0] = [str(SOURCE / "tools"), str(SOURCE / "tools" / "audio")]

import make_music  # noqa: E402
import pcm  # noqa: E402
import synth  # noqa: E402
import assetlib  # noqa: E402
from assetlib import AssetContext, AssetError  # noqa: E402


def load_stage():
    return assetlib.load_stage(SOURCE / "tools" / "stages" / "sounds.py")


def worst_step(x, reach=16):
    """The largest step anywhere round a looping buffer, relative to the steps
    next to it. A loop is rotated after rendering, so its first seam can lie
    anywhere: a smooth loop has no step much larger than its neighbours."""
    n = len(x)
    steps = [abs(x[i] - x[i - 1]) for i in range(n)]
    worst = 0.0
    for i in range(n):
        nearby = max(steps[(i + d) % n] for d in range(-reach, reach + 1) if d)
        worst = max(worst, steps[i] / max(nearby, 1e-3))
    return worst


def loop(*layers, duration=0.5):
    return {"duration": duration, "loop": True, "seed": 5, "layers": list(layers)}


class SynthLoopTest(unittest.TestCase):
    # Smooth sounds, so that any step shows, with frequencies and rates that do
    # not fit the loop a whole number of times: the synthesiser must round them,
    # filter round the loop and wrap what rings past the end.
    CASES = {
        "triangle bed": loop({"wave": "triangle", "freq": 151.3}),
        "sine bed with vibrato and tremolo": loop(
            {"wave": "sine", "freq": 443.7, "vibrato": {"rate": 5.3, "depth": 0.05}, "tremolo": {"rate": 3.3, "depth": 0.8}}),
        "low noise bed with a swept filter": loop(
            {"wave": "noise", "filter": {"type": "lowpass", "freq": 300, "lfo": {"rate": 1.3, "depth": 1.0}}}),
        "event across the end": loop({"wave": "sine", "freq": 310.7, "start": 0.4, "length": 0.3}),
        "events with an echo across the end": dict(loop(
            {"wave": "sine", "freq": 200, "length": 0.08, "notes": [[0.1, 0], [0.3, 3]]}),
            echo={"delay": 0.07, "feedback": 0.7, "mix": 0.5}),
    }

    def test_loops_join_without_a_step(self):
        for name, recipe in self.CASES.items():
            with self.subTest(name):
                samples = synth.render(recipe)
                self.assertEqual(len(samples), round(recipe["duration"] * pcm.RATE))
                self.assertLess(worst_step(samples), 1.5)

    def test_a_sound_cut_short_steps(self):
        # The measure above does see a seam that does not join.
        samples = synth.render({"duration": 0.5, "layers": [{"wave": "sine", "freq": 443.7, "release": 0.0001}]})
        self.assertGreater(worst_step(samples[:-300]), 1.5)

    def test_loops_start_at_a_zero_crossing(self):
        samples = synth.render(self.CASES["triangle bed"])
        self.assertLessEqual(samples[-1], 0.0)
        self.assertGreaterEqual(samples[0], 0.0)


class SynthOneShotTest(unittest.TestCase):
    RECIPE = {"duration": 0.3, "peak_db": -6, "seed": 2, "layers": [
        {"wave": "square", "freq": [200, 800]},
        {"wave": "noise", "start": 0.1, "length": 0.05, "filter": {"type": "bandpass", "freq": 2000, "q": 2}}]}

    def test_peak_level_and_silent_edges(self):
        samples = synth.render(self.RECIPE)
        self.assertAlmostEqual(pcm.peak(samples), 10 ** (-6 / 20), places=6)
        self.assertEqual(samples[0], 0.0)
        self.assertEqual(samples[-1], 0.0)

    def test_seed_decides_the_noise(self):
        again = synth.render(copy.deepcopy(self.RECIPE))
        self.assertEqual(synth.render(self.RECIPE), again)
        self.assertNotEqual(synth.render(dict(self.RECIPE, seed=3)), again)


class SynthErrorTest(unittest.TestCase):
    CASES = [
        ({"duration": 0.2, "layers": [{"wave": "sine", "freq": 400, "gain": 3}]}, "layer 1: unknown key(s) gain"),
        ({"duration": 0.2, "layers": [{"wave": "sine", "freq": 4}, {"wave": "pulse", "freq": 400}]}, "layer 2: 'wave'"),
        ({"duration": 0.2, "layers": [{"wave": "sine"}]}, "layer 1: an oscillator needs a 'freq'"),
        ({"duration": 0.2, "layers": [{"wave": "sine", "freq": 400, "notes": [[0, 1]]}]}, "copies need a 'length'"),
        ({"duration": 0.2, "layers": [{"wave": "sine", "freq": [400, -1]}]}, "'freq' is a positive number"),
        ({"duration": 0.2, "layers": [{"wave": "noise", "filter": {"type": "notch"}}]}, "filter 'type'"),
        ({"duration": 0.2, "loop": True, "layers": [{"wave": "sine", "freq": [300, 600]}]}, "one steady 'freq'"),
        ({"duration": 0.2, "loop": True, "layers": [{"wave": "noise", "decay": 0.1}]}, "a bed of a loop has no envelope"),
        ({"duration": 0.2, "layers": [{"wave": "sine", "freq": 400, "gain_db": -400}]}, "renders silence"),
        ({"duration": 0.2, "layers": []}, "'layers' must be a non-empty list"),
        ({"layers": [{"wave": "noise"}]}, "'duration'"),
    ]

    def test_broken_recipes_say_where(self):
        for recipe, message in self.CASES:
            with self.subTest(message):
                with self.assertRaises(synth.RecipeError) as raised:
                    synth.render(recipe)
                self.assertIn(message, str(raised.exception))


class MusicLoopTest(unittest.TestCase):
    def test_tail_is_mixed_into_the_start(self):
        self.assertEqual(pcm.fold_tail([1, 2, 3, 4, 5, 6, 7], 3), [12, 7, 9])
        self.assertEqual(pcm.fold_tail([1, 10, 2, 20, 3, 30], 2, channels=2), [4, 40, 2, 20])
        with self.assertRaises(ValueError):
            pcm.fold_tail([1, 2], 3)

    def test_bar_length_from_metre_and_tempo(self):
        cases = [("M:4/4\nQ:1/4=120\n", 2.0), ("M:3/4\nQ:1/4=90\n", 2.0), ("M:6/8\nQ:3/8=60\n", 2.0),
                 ("M:2/2\nQ:1/2=60\n", 2.0)]
        for header, seconds in cases:
            with self.subTest(header):
                self.assertAlmostEqual(make_music.bar_seconds(header, "tune.abc"), seconds)
        with self.assertRaises(make_music.MusicError):
            make_music.bar_seconds("M:4/4\nQ:120\n", "tune.abc")


class SoundsStageTest(unittest.TestCase):
    def setUp(self):
        self.stage = load_stage()
        self.temp = tempfile.TemporaryDirectory()
        self.root = Path(self.temp.name)
        (self.root / "assets" / "sound").mkdir(parents=True)
        (self.root / "assets" / "music").mkdir()
        self.table = json.loads((SOURCE / "assets" / "sound" / "sounds.json").read_text())
        for entry in self.table["sounds"]:
            if entry["kind"] == "music":
                (self.root / "assets" / entry["abc"]).write_text("X:1\n")

    def tearDown(self):
        self.temp.cleanup()

    def write_table(self, table):
        path = self.root / "assets" / "sound" / "sounds.json"
        path.write_text(json.dumps(table))
        return path

    def entry(self, table, sound_id):
        return next(e for e in table["sounds"] if e["id"] == sound_id)

    def test_the_real_table_is_accepted(self):
        self.stage._load_table(self.write_table(self.table))

    def test_broken_tables_name_the_file_and_the_id(self):
        def drop(t):
            t["sounds"] = [e for e in t["sounds"] if e["id"] != 7]

        def set_field(sound_id, key, value):
            return lambda t: self.entry(t, sound_id).__setitem__(key, value)

        cases = [
            (drop, "no entry for id(s) 7"),
            (set_field(7, "id", 8), "'id' must be a new id"),
            (set_field(7, "kind", "music"), "id 7: ids (0, 1) and only those are music"),
            (set_field(7, "path", "res/Sound/effect_linyu.ogg"), "id 7: 'path' must name"),
            (set_field(7, "path", "res/Sound/android/effect_dianji.ogg"), "is used twice"),
            (set_field(7, "sound", 1), "id 7: unknown key(s) sound"),
            (set_field(30, "text", " "), "id 30: a voice needs a 'text'"),
            (set_field(1, "abc", "music/none.abc"), "id 1: 'abc' must name a tune file"),
            (set_field(1, "loop_bars", 0), "id 1: a tune needs 'loop_bars'"),
        ]
        for change, message in cases:
            with self.subTest(message):
                table = copy.deepcopy(self.table)
                change(table)
                path = self.write_table(table)
                with self.assertRaises(AssetError) as raised:
                    self.stage._load_table(path)
                self.assertIn(str(path), str(raised.exception))
                self.assertIn(message, str(raised.exception))

    def test_a_broken_recipe_fails_naming_the_file(self):
        table = copy.deepcopy(self.table)
        self.entry(table, 3)["synth"]["layers"][0]["wave"] = "pulse"
        self.write_table(table)
        ctx = AssetContext(root=self.root, out=self.root / "out", jobs=1)
        with self.assertRaises(AssetError) as raised:
            self.stage._build_entry(ctx, table, self.entry(table, 3))
        self.assertIn("sounds.json (id 3, effect_dianji.ogg)", str(raised.exception))
        self.assertIn("'wave'", str(raised.exception))
        self.assertFalse((ctx.out / self.entry(table, 3)["path"]).exists())

    def test_builds_once_and_again_only_when_the_entry_changes(self):
        table = copy.deepcopy(self.table)
        self.write_table(table)
        ctx = AssetContext(root=self.root, out=self.root / "out", jobs=1)
        entry = self.entry(table, 3)
        target = ctx.out / entry["path"]
        self.stage._build_entry(ctx, table, entry)
        built = target.read_bytes()
        self.assertEqual(built[:4], b"OggS")
        target.write_bytes(b"stale")  # an up-to-date file is not touched
        self.stage._build_entry(ctx, table, entry)
        self.assertEqual(target.read_bytes(), b"stale")
        entry["synth"]["peak_db"] = -9
        self.stage._build_entry(ctx, table, entry)
        self.assertNotIn(target.read_bytes(), (b"stale", built))


if __name__ == "__main__":
    unittest.main()
