"""Poses a skeleton JSON (docs/formats/skeleton.md) at a time of one animation, the way the
runtime does from the setup pose: for previews of the built files and for checks in tests."""
from dataclasses import dataclass

from . import affine


@dataclass
class SlotPose:
    name: str
    bone: str
    attachment: str  # None: nothing shown
    colour: tuple  # r, g, b, a in 0..1
    blend: str


def _cubic(p1, p2, t):
    u = 1 - t
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t


def curve_fraction(curve, x):
    """How far the value has gone at time fraction x, for a key's curve."""
    if curve is None or curve == "linear":
        return x
    if curve == "stepped":
        return 0.0 if x < 1 else 1.0
    cx1, cy1, cx2, cy2 = curve
    low, high = 0.0, 1.0
    for _ in range(40):
        mid = (low + high) / 2
        if _cubic(cx1, cx2, mid) < x:
            low = mid
        else:
            high = mid
    return _cubic(cy1, cy2, (low + high) / 2)


def _colour(text):
    return tuple(int(text[i : i + 2], 16) / 255 for i in range(0, 8, 2))


def _values(kind, key):
    if kind == "rotate":
        return (key.get("angle", 0),)
    if kind == "translate":
        return (key.get("x", 0), key.get("y", 0))
    if kind == "scale":
        return (key.get("x", 1), key.get("y", 1))
    return _colour(key["color"])


def value_at(kind, keys, time):
    """A numeric timeline's value at `time`: held before the first and after the last key."""
    if time <= keys[0]["time"]:
        return _values(kind, keys[0])
    for key, following in zip(keys, keys[1:]):
        if time < following["time"]:
            fraction = (time - key["time"]) / (following["time"] - key["time"])
            f = curve_fraction(key.get("curve"), fraction)
            return tuple(a + (b - a) * f for a, b in zip(_values(kind, key), _values(kind, following)))
    return _values(kind, keys[-1])


def duration(animation):
    times = [0.0]
    for group in ("bones", "slots"):
        for timelines in animation.get(group, {}).values():
            times += [keys[-1]["time"] for keys in timelines.values()]
    times += [key["time"] for key in animation.get("events", []) + animation.get("drawOrder", [])]
    return max(times)


class Pose:
    """World transforms of the bones and the slots in drawing order."""

    def __init__(self, skeleton, animation=None, time=0.0, skin=None):
        animation = skeleton["animations"][animation] if animation else {}
        keyed = animation.get("bones", {})
        self.world = {}
        for bone in skeleton["bones"]:
            x, y = bone.get("x", 0), bone.get("y", 0)
            rotation = bone.get("rotation", 0)
            sx, sy = bone.get("scaleX", 1), bone.get("scaleY", 1)
            timelines = keyed.get(bone["name"], {})
            if "rotate" in timelines:
                rotation += value_at("rotate", timelines["rotate"], time)[0]
            if "translate" in timelines:
                dx, dy = value_at("translate", timelines["translate"], time)
                x, y = x + dx, y + dy
            if "scale" in timelines:
                fx, fy = value_at("scale", timelines["scale"], time)
                sx, sy = sx * fx, sy * fy
            parent = self.world[bone["parent"]] if bone.get("parent") else affine.IDENTITY
            self.world[bone["name"]] = affine.multiply(parent, affine.local(x, y, rotation, sx, sy))
        slots = {}
        for slot in skeleton.get("slots", []):
            colour = _colour(slot.get("color", "ffffffff"))
            attachment = slot.get("attachment")
            timelines = animation.get("slots", {}).get(slot["name"], {})
            if "color" in timelines:
                colour = value_at("color", timelines["color"], time)
            for key in timelines.get("attachment", []):
                if key["time"] <= time:
                    attachment = key["name"]
            slots[slot["name"]] = SlotPose(slot["name"], slot["bone"], attachment, colour, slot.get("blend", "normal"))
        order = [slot["name"] for slot in skeleton.get("slots", [])]
        for key in animation.get("drawOrder", []):
            if key["time"] <= time:
                order = key.get("order") or [slot["name"] for slot in skeleton.get("slots", [])]
        self.slots = [slots[name] for name in order]
        # A named skin first, then the default one, as the runtime looks them up.
        skins = skeleton.get("skins", {})
        self.skin = {name: dict(entries) for name, entries in skins.get("default", {}).items()}
        for name, entries in skins.get(skin, {}).items() if skin else ():
            self.skin.setdefault(name, {}).update(entries)

    def attachment(self, slot):
        if slot.attachment is None:
            return None
        return self.skin.get(slot.name, {}).get(slot.attachment)

    def placement(self, slot):
        """World transform of a region attachment's centre."""
        a = self.attachment(slot)
        local = affine.local(a.get("x", 0), a.get("y", 0), a.get("rotation", 0), a.get("scaleX", 1), a.get("scaleY", 1))
        return affine.multiply(self.world[slot.bone], local)

    def polygon(self, slot_name, attachment_name):
        """World vertices of a bounding-box attachment."""
        for slot in self.slots:
            if slot.name == slot_name:
                box = self.skin.get(slot_name, {}).get(attachment_name)
                if box is None or box.get("type") != "boundingbox":
                    return None
                v = box["vertices"]
                return [affine.apply(self.world[slot.bone], v[i], v[i + 1]) for i in range(0, len(v), 2)]
        return None
