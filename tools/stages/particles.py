"""Particles: checks the emitter files of assets/particles and copies them into res/
(docs/formats/particles.md for the keys, docs/assets/animation-assets.md for the effects).

assets/particles/res/<dir>/<name>.plist  ->  res/<dir>/<name>.plist, byte for byte.
A file is refused when it is not a property list of emitter keys, names a key the runtime
does not know (a typo would silently do nothing), lacks a positive maxParticles or
particleLifespan, gives a value of the wrong type, names a texture that the asset tree does
not hold, uses a blend factor that is no GL factor, or would never emit a particle.
"""
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from assetlib import AssetError, replace_outputs

SOURCE_DIR = "particles"
COLOURS = [f"{prefix}{channel}" for prefix in ("startColor", "startColorVariance", "finishColor", "finishColorVariance")
           for channel in ("Red", "Green", "Blue", "Alpha")]
NUMBERS = {
    "emitterType", "maxParticles", "particleLifespan", "particleLifespanVariance", "duration", "angle", "angleVariance",
    "sourcePositionVariancex", "sourcePositionVariancey", "startParticleSize", "startParticleSizeVariance",
    "finishParticleSize", "finishParticleSizeVariance", "rotationStart", "rotationStartVariance", "rotationEnd",
    "rotationEndVariance", "blendFuncSource", "blendFuncDestination", "positionType", "speed", "speedVariance",
    "gravityx", "gravityy", "radialAcceleration", "radialAccelVariance", "tangentialAcceleration",
    "tangentialAccelVariance", "maxRadius", "maxRadiusVariance", "minRadius", "minRadiusVariance", "rotatePerSecond",
    "rotatePerSecondVariance", *COLOURS,
}
TEXTS = {"textureFileName"}
# Keys the runtime reads past: the code places the node, and textures are always files.
IGNORED = {"sourcePositionx", "sourcePositiony", "yCoordFlipped", "textureImageData", "configName", "emissionRate"}
WHOLE = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination", "positionType"}
# GL_ZERO, GL_ONE and GL_SRC_COLOR ... GL_SRC_ALPHA_SATURATE.
BLEND_FACTORS = {0, 1, *range(0x300, 0x309)}
VALUE_TAGS = {"real", "integer", "string", "true", "false"}


def read_emitter(path, label):
    """The emitter's keys as {key: number or text}; a broken file raises AssetError."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        raise AssetError(f"{label}: not well-formed XML: {error}") from None
    dictionary = root.find("dict") if root.tag == "plist" else None
    if dictionary is None:
        raise AssetError(f"{label}: not a property list (<plist><dict>)")
    children = list(dictionary)
    if len(children) % 2:
        raise AssetError(f"{label}: a <key> without a value")
    keys = {}
    for key, value in zip(children[0::2], children[1::2]):
        if key.tag != "key" or value.tag not in VALUE_TAGS:
            raise AssetError(f"{label}: expected <key> and a value, found <{key.tag}> <{value.tag}>")
        name = (key.text or "").strip()
        if name in keys:
            raise AssetError(f"{label}: key {name!r} appears twice")
        if name in IGNORED:
            continue
        if name not in NUMBERS and name not in TEXTS:
            raise AssetError(f"{label}: unknown key {name!r}")
        if name in TEXTS:
            if value.tag != "string" or not (value.text or "").strip():
                raise AssetError(f"{label}: {name} must be a <string>")
            keys[name] = value.text.strip()
            continue
        if value.tag in ("true", "false"):
            keys[name] = 1.0 if value.tag == "true" else 0.0
            continue
        try:
            number = float(value.text or "")
        except ValueError:
            raise AssetError(f"{label}: {name} must be a number, not {value.text!r}") from None
        if name in WHOLE and number != int(number):
            raise AssetError(f"{label}: {name} must be a whole number")
        keys[name] = number
    return keys


def check_emitter(keys, label, texture_path):
    """Refuses settings the runtime would reject or that would show nothing."""
    for name in ("maxParticles", "particleLifespan"):
        if keys.get(name, 0) <= 0:
            raise AssetError(f"{label}: {name} must be positive")
    duration = keys.get("duration", -1)
    if duration != -1 and duration <= 0:
        raise AssetError(f"{label}: duration must be -1 (forever) or positive")
    if duration != -1 and keys["maxParticles"] / keys["particleLifespan"] * duration < 1:
        raise AssetError(f"{label}: emits nothing: maxParticles / particleLifespan * duration is below one particle")
    if keys.get("emitterType", 0) not in (0, 1) or keys.get("positionType", 0) not in (0, 1, 2):
        raise AssetError(f"{label}: emitterType is 0 or 1, positionType 0, 1 or 2")
    for name in ("blendFuncSource", "blendFuncDestination"):
        if name in keys and int(keys[name]) not in BLEND_FACTORS:
            raise AssetError(f"{label}: {name} {int(keys[name])} is not a GL blend factor")
    for name in COLOURS:
        if name in keys and not 0 <= keys[name] <= 1:
            raise AssetError(f"{label}: {name} must lie in 0-1")
    if keys.get("startParticleSize", 0) <= 0:
        raise AssetError(f"{label}: startParticleSize must be positive, or nothing shows")
    if "textureFileName" not in keys:
        raise AssetError(f"{label}: names no textureFileName")
    if texture_path is None:
        raise AssetError(f"{label}: texture {keys['textureFileName']!r} is not in the asset tree (is the art built?)")


def find_texture(out, target, name):
    """Where the runtime finds the texture: beside the file, else under the resource root or "res"."""
    for candidate in (target.parent / name, out / name, out / "res" / name):
        if candidate.is_file():
            return candidate
    return None


def build(ctx):
    source_dir = ctx.assets / SOURCE_DIR
    sources = sorted(source_dir.rglob("*")) if source_dir.is_dir() else []
    work_dir = ctx.out / ".particles"
    work_dir.mkdir(parents=True, exist_ok=True)
    current, rebuilt = set(), 0
    for path in sources:
        if path.is_dir():
            continue
        label = str(path.relative_to(ctx.root))
        if path.suffix != ".plist" or (source_dir / "res") not in path.parents:
            raise AssetError(f"{label}: particle files are .plist files under assets/{SOURCE_DIR}/res/")
        target = ctx.res / path.relative_to(source_dir / "res")
        keys = read_emitter(path, label)
        texture = find_texture(ctx.out, target, keys.get("textureFileName", ""))
        check_emitter(keys, label, texture)
        current.add(str(target.relative_to(ctx.out)))
        inputs = [path, Path(__file__), texture]
        fresh, digest = ctx.up_to_date(f"particles:{target.relative_to(ctx.out)}", inputs, [target])
        if fresh:
            continue
        ctx.copy(path, target)
        ctx.mark_built(f"particles:{target.relative_to(ctx.out)}", digest)
        rebuilt += 1
    replace_outputs(work_dir / "outputs.json", current, ctx.out)
    print(f"[assets] particles: {len(current)} emitters, {rebuilt} copied", flush=True)
