"""A small synthesiser for the game's sound effects.

A recipe describes `duration` seconds of mono sound as a list of layers. A layer
is an oscillator ("sine", "triangle", "square", "saw") or "noise", shaped by an
envelope, an optional filter chain, vibrato and tremolo, and placed once or
copied: "notes" at given times and pitches, "scatter" at seeded random ones.
The mix gets an optional echo and is scaled to its peak level.

Loop recipes ("loop": true) render exactly periodic sound, so the seam cannot
click. A layer that spans the whole loop (a bed: no start, length, envelope or
copies) runs every oscillator and modulator on whole cycles of the loop and is
filtered circularly; every other layer is an event that wraps around the end.
"""
import math
import random

from pcm import RATE, rotate_to_zero_crossing, scale_to_peak

RECIPE_KEYS = {"duration", "loop", "seed", "peak_db", "layers", "echo"}
LAYER_KEYS = {"wave", "freq", "partials", "start", "length", "attack", "decay", "release", "points",
              "gain_db", "filter", "vibrato", "tremolo", "notes", "scatter"}
ENVELOPE_KEYS = {"attack", "decay", "release", "points"}
WAVES = {"sine", "triangle", "square", "saw", "noise"}
FILTER_TYPES = {"lowpass", "highpass", "bandpass"}
FILTER_BLOCK = 16


class RecipeError(ValueError):
    """A recipe that cannot be rendered; the message says where."""


def render(recipe):
    """Renders a recipe (a dict) to a list of mono float samples."""
    _check_keys(recipe, RECIPE_KEYS, "recipe")
    duration = _number(recipe, "duration", "recipe", minimum=0.01)
    loop = bool(recipe.get("loop", False))
    layers = recipe.get("layers")
    if not isinstance(layers, list) or not layers:
        raise RecipeError("recipe: 'layers' must be a non-empty list")
    frames = round(duration * RATE)
    seed = int(recipe.get("seed", 1))
    mix = [0.0] * frames
    for index, layer in enumerate(layers):
        where = f"layer {index + 1}"
        if not isinstance(layer, dict):
            raise RecipeError(f"{where}: must be an object")
        _check_keys(layer, LAYER_KEYS, where)
        rng = random.Random(seed * 1009 + index)
        if loop and _is_bed(layer):
            _add(mix, _render_bed(layer, frames, rng, where), 0, wrap=True)
        else:
            for start, pitch, gain in _copies(layer, duration, rng, where):
                sound = _render_event(layer, duration - start, pitch, rng, where)
                _add(mix, [s * gain for s in sound], round(start * RATE), wrap=loop)
    if "echo" in recipe:
        mix = _echo(mix, recipe["echo"], circular=loop)
    if loop:
        mix = rotate_to_zero_crossing(mix)
    else:
        _fade_ends(mix)
    try:
        return scale_to_peak(mix, float(recipe.get("peak_db", -3.0)), "recipe")
    except ValueError as error:
        raise RecipeError(str(error)) from None


def _is_bed(layer):
    return not ({"start", "length", "notes", "scatter"} & layer.keys())


def _render_bed(layer, frames, rng, where):
    if ENVELOPE_KEYS & layer.keys():
        raise RecipeError(f"{where}: a bed of a loop has no envelope; give it a start and a length to make it an event")
    period = frames / RATE
    wave = _wave(layer, where)
    if wave == "noise":
        sound = [rng.random() * 2.0 - 1.0 for _ in range(frames)]
    else:
        freq = layer.get("freq")
        if not isinstance(freq, (int, float)):
            raise RecipeError(f"{where}: a bed of a loop needs one steady 'freq'")
        sound = _oscillate(layer, frames, 1.0, where, period=period)
    sound = _filter_chain(sound, layer.get("filter"), where, period=period)
    _tremolo(sound, layer, where, period=period)
    gain = _db(layer.get("gain_db", 0.0))
    return [s * gain for s in sound]


def _render_event(layer, room, pitch, rng, where):
    length = float(layer.get("length", room))
    if length <= 0:
        raise RecipeError(f"{where}: starts after the end of the sound")
    frames = max(1, round(length * RATE))
    if _wave(layer, where) == "noise":
        sound = [rng.random() * 2.0 - 1.0 for _ in range(frames)]
    else:
        sound = _oscillate(layer, frames, pitch, where)
    sound = _filter_chain(sound, layer.get("filter"), where, pitch=pitch)
    _tremolo(sound, layer, where)
    envelope = _envelope(layer, frames, where)
    gain = _db(layer.get("gain_db", 0.0))
    return [s * e * gain for s, e in zip(sound, envelope)]


def _copies(layer, duration, rng, where):
    """(start s, pitch factor, gain factor) of every copy of a layer."""
    start = float(layer.get("start", 0.0))
    if "notes" in layer and "scatter" in layer:
        raise RecipeError(f"{where}: use either 'notes' or 'scatter'")
    if ("notes" in layer or "scatter" in layer) and "length" not in layer:
        raise RecipeError(f"{where}: copies need a 'length'")
    if "notes" in layer:
        copies = []
        for note in layer["notes"]:
            if not isinstance(note, list) or not 2 <= len(note) <= 3:
                raise RecipeError(f"{where}: a note is [time s, semitones] or [time s, semitones, gain dB]")
            gain = _db(note[2]) if len(note) == 3 else 1.0
            copies.append((start + float(note[0]), 2.0 ** (float(note[1]) / 12.0), gain))
        return copies
    if "scatter" in layer:
        scatter = layer["scatter"]
        _check_keys(scatter, {"count", "time", "pitch", "gain_db"}, f"{where} scatter")
        count = int(scatter.get("count", 0))
        if count < 1:
            raise RecipeError(f"{where}: scatter needs a 'count' of at least 1")
        t0, t1 = _range(scatter, "time", [0.0, duration - float(layer["length"])], where)
        p0, p1 = _range(scatter, "pitch", [0.0, 0.0], where)
        g0, g1 = _range(scatter, "gain_db", [0.0, 0.0], where)
        picks = [(rng.uniform(t0, t1), rng.uniform(p0, p1), rng.uniform(g0, g1)) for _ in range(count)]
        return [(start + t, 2.0 ** (p / 12.0), _db(g)) for t, p, g in sorted(picks)]
    return [(start, 1.0, 1.0)]


def _oscillate(layer, frames, pitch, where, period=None):
    wave = layer["wave"]
    low, high = _pair(layer.get("freq"), where, "freq")
    low, high = low * pitch, high * pitch
    vibrato = layer.get("vibrato")
    vib_rate, vib_depth = _modulator(vibrato, where, "vibrato", period)
    partials = layer.get("partials", [[1.0, 1.0]])
    if wave != "sine" and "partials" in layer:
        raise RecipeError(f"{where}: only a sine has partials")
    if not isinstance(partials, list) or not partials:
        raise RecipeError(f"{where}: 'partials' is a list of [ratio, gain] or [ratio, gain, decay s]")
    out = [0.0] * frames
    for partial in partials:
        if not isinstance(partial, list) or not 2 <= len(partial) <= 3:
            raise RecipeError(f"{where}: a partial is [ratio, gain] or [ratio, gain, decay s]")
        ratio, gain = float(partial[0]), float(partial[1])
        decay = float(partial[2]) if len(partial) == 3 else 0.0
        start_f, end_f = low * ratio, high * ratio
        if period is not None:
            start_f = end_f = _whole_cycles(start_f, period)
        if max(start_f, end_f) >= RATE * 0.45:
            continue
        _add_oscillator(out, wave, start_f, end_f, gain, decay, vib_rate, vib_depth)
    return out


def _add_oscillator(out, wave, start_f, end_f, gain, decay, vib_rate, vib_depth):
    frames = len(out)
    phase = 0.0
    glide = math.log(end_f / start_f) / frames if start_f > 0 and end_f > 0 and start_f != end_f else 0.0
    two_pi = 2.0 * math.pi
    for i in range(frames):
        f = start_f * math.exp(glide * i) if glide else start_f
        if vib_depth:
            f *= 1.0 + vib_depth * math.sin(two_pi * vib_rate * i / RATE)
        step = f / RATE
        if wave == "sine":
            value = math.sin(two_pi * phase)
        elif wave == "triangle":
            value = 1.0 - 4.0 * abs((phase + 0.25) % 1.0 - 0.5)
        elif wave == "saw":
            value = 2.0 * phase - 1.0 - _blep(phase, step)
        else:
            value = (1.0 if phase < 0.5 else -1.0) + _blep(phase, step) - _blep((phase + 0.5) % 1.0, step)
        if decay:
            value *= math.exp(-i / (decay * RATE))
        out[i] += gain * value
        phase += step
        if phase >= 1.0:
            phase -= 1.0


def _blep(t, dt):
    """Band-limited step correction, so that square and saw do not alias."""
    if dt <= 0:
        return 0.0
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def _envelope(layer, frames, where):
    attack = max(1, round(float(layer.get("attack", 0.002)) * RATE))
    release = max(1, round(float(layer.get("release", 0.01)) * RATE))
    decay = float(layer.get("decay", 0.0))
    points = layer.get("points")
    if points is not None:
        if not isinstance(points, list) or not all(isinstance(p, list) and len(p) == 2 for p in points) or not points:
            raise RecipeError(f"{where}: 'points' is a list of [time s, level]")
        points = sorted((float(t) * RATE, float(v)) for t, v in points)
    env = [1.0] * frames
    segment = 0
    for i in range(frames):
        level = 1.0
        if points:
            while segment + 1 < len(points) and points[segment + 1][0] <= i:
                segment += 1
            t0, v0 = points[segment]
            if i <= t0 or segment + 1 == len(points):
                level = v0
            else:
                t1, v1 = points[segment + 1]
                level = v0 + (v1 - v0) * (i - t0) / (t1 - t0)
        if i < attack:
            level *= i / attack
        if decay:
            level *= math.exp(-i / (decay * RATE))
        if frames - i <= release:
            level *= (frames - i - 1) / release
        env[i] = level
    return env


def _tremolo(sound, layer, where, period=None):
    rate, depth = _modulator(layer.get("tremolo"), where, "tremolo", period)
    if not depth:
        return
    two_pi = 2.0 * math.pi
    for i in range(len(sound)):
        sound[i] *= 1.0 - depth * (0.5 - 0.5 * math.cos(two_pi * rate * i / RATE))


def _filter_chain(sound, settings, where, pitch=1.0, period=None):
    if settings is None:
        return sound
    for stage in settings if isinstance(settings, list) else [settings]:
        sound = _biquad(sound, stage, where, pitch, period)
    return sound


def _biquad(sound, settings, where, pitch, period):
    if not isinstance(settings, dict):
        raise RecipeError(f"{where}: a filter is an object")
    _check_keys(settings, {"type", "freq", "q", "lfo", "track"}, f"{where} filter")
    kind = settings.get("type")
    if kind not in FILTER_TYPES:
        raise RecipeError(f"{where}: filter 'type' must be one of {sorted(FILTER_TYPES)}")
    low, high = _pair(settings.get("freq"), where, "filter freq")
    if period is not None and low != high:
        raise RecipeError(f"{where}: a bed of a loop cannot sweep its filter; use an 'lfo'")
    if settings.get("track", False):
        low, high = low * pitch, high * pitch
    q = float(settings.get("q", 0.707))
    lfo_rate, lfo_depth = _modulator(settings.get("lfo"), where, "filter lfo", period)
    frames = len(sound)
    glide = math.log(high / low) / frames

    def cutoff(i):
        f = low * math.exp(glide * i)
        if lfo_depth:
            f *= 2.0 ** (lfo_depth * math.sin(2.0 * math.pi * lfo_rate * i / RATE))
        return f

    # A loop's bed is filtered twice round, keeping the second pass: the filter
    # then starts in the state it ends in, and the seam is continuous.
    source = sound + sound if period is not None else sound
    out = [0.0] * len(source)
    x1 = x2 = y1 = y2 = 0.0
    for block in range(0, len(source), FILTER_BLOCK):
        b0, b1, b2, a1, a2 = _coefficients(kind, cutoff(block % frames), q)
        for i in range(block, min(block + FILTER_BLOCK, len(source))):
            x = source[i]
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out[i] = y
    return out[-frames:]


def _coefficients(kind, freq, q):
    """Biquad coefficients (normalised by a0) after R. Bristow-Johnson's cookbook."""
    w = 2.0 * math.pi * min(max(freq, 10.0), RATE * 0.45) / RATE
    cos_w, alpha = math.cos(w), math.sin(w) / (2.0 * q)
    if kind == "lowpass":
        b0, b1, b2 = (1 - cos_w) / 2, 1 - cos_w, (1 - cos_w) / 2
    elif kind == "highpass":
        b0, b1, b2 = (1 + cos_w) / 2, -(1 + cos_w), (1 + cos_w) / 2
    else:
        b0, b1, b2 = alpha, 0.0, -alpha
    a0 = 1 + alpha
    return b0 / a0, b1 / a0, b2 / a0, -2 * cos_w / a0, (1 - alpha) / a0


def _echo(sound, settings, circular):
    if not isinstance(settings, dict):
        raise RecipeError("recipe: 'echo' is an object")
    _check_keys(settings, {"delay", "feedback", "mix"}, "echo")
    delay = max(1, round(float(settings.get("delay", 0.1)) * RATE))
    feedback = float(settings.get("feedback", 0.3))
    mix = float(settings.get("mix", 0.3))
    if not 0.0 <= feedback < 0.95:
        raise RecipeError("echo: 'feedback' must lie in [0, 0.95)")
    frames = len(sound)
    source = sound * 3 if circular else sound
    wet = [0.0] * len(source)
    for i in range(delay, len(source)):
        wet[i] = source[i - delay] + feedback * wet[i - delay]
    out = [s + mix * w for s, w in zip(source, wet)]
    return out[-frames:]


def _fade_ends(sound):
    fade_in, fade_out = round(0.001 * RATE), round(0.005 * RATE)
    for i in range(min(fade_in, len(sound))):
        sound[i] *= i / fade_in
    for i in range(min(fade_out, len(sound))):
        sound[-1 - i] *= i / fade_out


def _add(mix, sound, offset, wrap):
    frames = len(mix)
    for i, s in enumerate(sound):
        j = offset + i
        if wrap:
            mix[j % frames] += s
        elif j < frames:
            mix[j] += s


def _modulator(settings, where, name, period):
    if settings is None:
        return 0.0, 0.0
    if not isinstance(settings, dict):
        raise RecipeError(f"{where}: '{name}' is an object with 'rate' and 'depth'")
    _check_keys(settings, {"rate", "depth"}, f"{where} {name}")
    rate = float(settings.get("rate", 0.0))
    if period is not None:
        rate = _whole_cycles(rate, period)
    return rate, float(settings.get("depth", 0.0))


def _whole_cycles(freq, period):
    return max(1, round(freq * period)) / period


def _wave(layer, where):
    wave = layer.get("wave")
    if wave not in WAVES:
        raise RecipeError(f"{where}: 'wave' must be one of {sorted(WAVES)}")
    if wave != "noise" and "freq" not in layer:
        raise RecipeError(f"{where}: an oscillator needs a 'freq'")
    return wave


def _pair(value, where, name):
    if isinstance(value, (int, float)):
        value = [value, value]
    if not isinstance(value, list) or len(value) != 2 or not all(isinstance(v, (int, float)) and v > 0 for v in value):
        raise RecipeError(f"{where}: '{name}' is a positive number or [from, to]")
    return float(value[0]), float(value[1])


def _range(settings, key, default, where):
    value = settings.get(key, default)
    if not isinstance(value, list) or len(value) != 2:
        raise RecipeError(f"{where}: scatter '{key}' is [low, high]")
    return float(value[0]), float(value[1])


def _number(settings, key, where, minimum):
    value = settings.get(key)
    if not isinstance(value, (int, float)) or value < minimum:
        raise RecipeError(f"{where}: '{key}' must be a number of at least {minimum}")
    return float(value)


def _check_keys(settings, allowed, where):
    if not isinstance(settings, dict):
        raise RecipeError(f"{where}: must be an object")
    unknown = sorted(set(settings) - allowed)
    if unknown:
        raise RecipeError(f"{where}: unknown key(s) {', '.join(unknown)}")


def _db(value):
    return 10.0 ** (float(value) / 20.0)
