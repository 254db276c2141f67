#!/usr/bin/env python3
"""Draws a particle emitter (.plist) at a few moments into one PNG, for review.

    python3 tools/atlas/particle_preview.py build/assets/res/home/effect_start02.plist -t 0.1,0.3,0.6 -o /tmp/p.png

A small simulation after docs/formats/particles.md (gravity and radius modes, sizes, colours,
spins), seeded so that a preview repeats; close to the runtime, not the runtime itself.
"""
import argparse
import math
import random
import subprocess
import sys
import tempfile
from pathlib import Path
from xml.sax.saxutils import escape

if __package__ in (None, ""):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from stages import particles as emitter_files  # noqa: E402

STEP = 1 / 60


class _Particle:
    pass


def _spread(rng, value, variance):
    return value + variance * rng.uniform(-1, 1)


def _colour(keys, prefix, rng, fallback=None):
    out = []
    for channel in ("Red", "Green", "Blue", "Alpha"):
        base = keys.get(f"{prefix}{channel}", fallback[len(out)] if fallback else 1.0)
        out.append(min(1.0, max(0.0, _spread(rng, base, keys.get(f"{prefix}Variance{channel}", 0.0)))))
    return out


def simulate(keys, until, seed=1):
    """The live particles after `until` seconds, each with x, y, size, colour and spin."""
    rng = random.Random(seed)
    life = keys["particleLifespan"]
    rate = keys["maxParticles"] / life
    duration = keys.get("duration", -1)
    alive, owed, elapsed = [], 0.0, 0.0
    while elapsed < until - 1e-9:
        if duration == -1 or elapsed < duration:
            owed += rate * STEP
            while owed >= 1 and len(alive) < keys["maxParticles"]:
                owed -= 1
                alive.append(_spawn(keys, rng))
        for p in alive:
            _advance(keys, p)
        alive = [p for p in alive if p.age < p.life]
        elapsed += STEP
    return alive


def _spawn(keys, rng):
    p = _Particle()
    p.age = 0.0
    p.life = max(STEP, _spread(rng, keys["particleLifespan"], keys.get("particleLifespanVariance", 0)))
    p.x = _spread(rng, 0, keys.get("sourcePositionVariancex", 0))
    p.y = _spread(rng, 0, keys.get("sourcePositionVariancey", 0))
    angle = math.radians(_spread(rng, keys.get("angle", 0), keys.get("angleVariance", 0)))
    p.start_size = max(0.0, _spread(rng, keys.get("startParticleSize", 0), keys.get("startParticleSizeVariance", 0)))
    end = keys.get("finishParticleSize", -1)
    p.end_size = p.start_size if end == -1 else max(0.0, _spread(rng, end, keys.get("finishParticleSizeVariance", 0)))
    p.start_colour = _colour(keys, "startColor", rng)
    p.end_colour = _colour(keys, "finishColor", rng, [keys.get(f"startColor{c}", 1.0) for c in ("Red", "Green", "Blue", "Alpha")])
    p.start_spin = _spread(rng, keys.get("rotationStart", 0), keys.get("rotationStartVariance", 0))
    p.end_spin = _spread(rng, keys.get("rotationEnd", keys.get("rotationStart", 0)), keys.get("rotationEndVariance", 0))
    if keys.get("emitterType", 0) == 1:
        p.angle = angle
        p.start_radius = _spread(rng, keys.get("maxRadius", 0), keys.get("maxRadiusVariance", 0))
        p.end_radius = _spread(rng, keys.get("minRadius", 0), keys.get("minRadiusVariance", 0))
        p.turn = math.radians(_spread(rng, keys.get("rotatePerSecond", 0), keys.get("rotatePerSecondVariance", 0)))
        p.x, p.y = math.cos(angle) * p.start_radius, math.sin(angle) * p.start_radius
    else:
        speed = _spread(rng, keys.get("speed", 0), keys.get("speedVariance", 0))
        p.vx, p.vy = math.cos(angle) * speed, math.sin(angle) * speed
        p.radial = _spread(rng, keys.get("radialAcceleration", 0), keys.get("radialAccelVariance", 0))
        p.tangential = _spread(rng, keys.get("tangentialAcceleration", 0), keys.get("tangentialAccelVariance", 0))
    return p


def _advance(keys, p):
    p.age += STEP
    if keys.get("emitterType", 0) == 1:
        p.angle += p.turn * STEP
        radius = p.start_radius + (p.end_radius - p.start_radius) * min(1.0, p.age / p.life)
        p.x, p.y = math.cos(p.angle) * radius, math.sin(p.angle) * radius
        return
    length = math.hypot(p.x, p.y)
    nx, ny = (p.x / length, p.y / length) if length > 1e-6 else (0.0, 0.0)
    ax = keys.get("gravityx", 0) + nx * p.radial - ny * p.tangential
    ay = keys.get("gravityy", 0) + ny * p.radial + nx * p.tangential
    p.vx += ax * STEP
    p.vy += ay * STEP
    p.x += p.vx * STEP
    p.y += p.vy * STEP


def render(plist, times, output, width=640, height=480, origin=None, background="#6cc7d6"):
    plist = Path(plist)
    label = str(plist)
    keys = emitter_files.read_emitter(plist, label)
    res_root = next(parent for parent in plist.parents if parent.name == "res")
    texture = emitter_files.find_texture(res_root.parent, plist, keys["textureFileName"])
    ox, oy = origin or (width / 2, height / 2)
    additive = int(keys.get("blendFuncDestination", 771)) == 1
    body, filters = [], []
    for index, time in enumerate(times):
        left = index * width
        body.append(f'<rect x="{left + 2}" y="2" width="{width - 4}" height="{height - 4}" fill="{background}" rx="8"/>')
        body.append('<g style="isolation:isolate">')
        for p in simulate(keys, time):
            f = min(1.0, p.age / p.life)
            size = p.start_size + (p.end_size - p.start_size) * f
            r, g, b, a = (s + (e - s) * f for s, e in zip(p.start_colour, p.end_colour))
            spin = p.start_spin + (p.end_spin - p.start_spin) * f
            fid = f"c{len(filters)}"
            filters.append(f'<filter id="{fid}"><feColorMatrix type="matrix" values="{r:.3f} 0 0 0 0 0 {g:.3f} 0 0 0 0 0 {b:.3f} 0 0 0 0 0 1 0"/></filter>')
            x, y = left + ox + p.x, oy - p.y
            blend = ' style="mix-blend-mode:screen"' if additive else ""
            body.append(
                f'<image href="{texture.relative_to(res_root)}" x="{x - size / 2:.1f}" y="{y - size / 2:.1f}" width="{size:.1f}" height="{size:.1f}" '
                f'opacity="{a:.3f}" filter="url(#{fid})" transform="rotate({spin:.1f} {x:.1f} {y:.1f})"{blend}/>'
            )
        body.append("</g>")
        body.append(f'<path d="M{left + ox - 8},{oy}h16M{left + ox},{oy - 8}v16" stroke="#3b2a4a" stroke-width="1.5"/>')
        body.append(f'<text x="{left + width / 2}" y="{height - 10}" font-family="DejaVu Sans" font-size="14" fill="#3b2a4a" text-anchor="middle">{escape(plist.name)} t={time:.2f}s</text>')
    total = width * len(times)
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{total}" height="{height}"><defs>{"".join(filters)}</defs><rect width="{total}" height="{height}" fill="#f4f1fa"/>{"".join(body)}</svg>'
    with tempfile.NamedTemporaryFile("w", suffix=".svg", dir=res_root, delete=False) as file:
        file.write(svg)
    try:
        subprocess.run(["rsvg-convert", "--output", str(output), file.name], check=True, capture_output=True)
    finally:
        Path(file.name).unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("plist")
    parser.add_argument("-t", "--times", default="0.2,0.5,1.0")
    parser.add_argument("--size", default="640x480", help="cell size WxH")
    parser.add_argument("--origin", help="emitter position in the cell, x,y from the top-left")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    origin = tuple(float(v) for v in args.origin.split(",")) if args.origin else None
    render(args.plist, [float(t) for t in args.times.split(",")], args.output, width, height, origin)
    return 0


if __name__ == "__main__":
    sys.exit(main())
