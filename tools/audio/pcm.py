"""Sample buffers in and out of files, and the level and loop helpers shared by
the effect and music renderers. Samples are floats in [-1, 1]; stereo buffers
are interleaved."""
import array
import math
import sys
import wave

RATE = 44100


def write_wav(path, samples, channels=1, rate=RATE):
    """Writes 16-bit PCM, rounding without dither so that the output is repeatable."""
    pcm = array.array("h", (max(-32767, min(32767, round(s * 32767.0))) for s in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    with wave.open(str(path), "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(pcm.tobytes())


def read_raw_float(path):
    """Reads native 32-bit float samples, as fluidsynth writes them with `-T raw -O float`."""
    data = array.array("f")
    with open(path, "rb") as raw:
        data.frombytes(raw.read())
    return data


def peak(samples):
    return max((abs(s) for s in samples), default=0.0)


def scale_to_peak(samples, peak_db, source):
    """Scales the buffer so that its peak lies at `peak_db` dBFS."""
    top = peak(samples)
    if top < 1e-6:
        raise ValueError(f"{source}: renders silence")
    gain = 10.0 ** (peak_db / 20.0) / top
    return [s * gain for s in samples]


def fold_tail(samples, loop_frames, channels=1):
    """Mixes whatever rings past the loop's end back into its start, as it would
    sound when the loop plays again, and returns exactly `loop_frames` frames."""
    length = loop_frames * channels
    if len(samples) < length:
        raise ValueError(f"renders {len(samples) // channels} frames, shorter than the loop of {loop_frames}")
    out = list(samples[:length])
    for start in range(length, len(samples), length):
        chunk = samples[start:start + length]
        for i, s in enumerate(chunk):
            out[i] += s
    return out


def rotate_to_zero_crossing(samples, window=88):
    """Turns a periodic mono buffer so that it starts at an upward zero crossing
    in its quietest stretch: the seam stays seamless and the first play starts
    without a click."""
    n = len(samples)
    energy = [0.0] * (n + 1)
    for i, s in enumerate(samples):
        energy[i + 1] = energy[i] + s * s
    best, best_cost = 0, math.inf
    for k in range(n):
        before, here = samples[k - 1], samples[k]
        if before <= 0.0 <= here:
            lo, hi = max(0, k - window), min(n, k + window)
            cost = (energy[hi] - energy[lo]) / (hi - lo) + abs(before) + abs(here)
            if cost < best_cost:
                best, best_cost = k, cost
    return samples[best:] + samples[:best]
