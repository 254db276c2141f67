"""Expands a skeleton recipe (assets/skeletons/**.json) into the engine's skeleton JSON
(docs/formats/skeleton.md) and the list of pictures its atlas needs.

A recipe is the skeleton format with a few conveniences, so that geometry comes from the
art stage's placement files instead of being typed in:

- "parts": aliases for placement files: {"fish": {"file": "res/common/fish.parts.json",
  "bone": "body", "variant": "0"}}. The file's origin lies at the origin of that bone
  (default: the root); "variant" picks a template variant's pictures.
- a bone's "at": "fish:fish_tail" puts the bone on that part's pivot (its centre when it has
  none), "fish:@tail" on a named place of the file.
- a slot's "part": "fish:fish_body" (or "parts": [...] with "attachment" naming the setup
  one, or null) makes region attachments that sit exactly where the sheet drew them;
  "mirror": true uses the mirrored copy's place, "centre": true puts the picture's centre on
  the bone instead (for pieces that travel). Attachment name: the part's name.
- a slot's "skins": {"role0": "h0:hair", "role1": "h1:hair"} puts one region attachment into
  each named skin instead of the default one (the same look in another colour: a customer's
  hair); the setup attachment is found in the skin the game sets.
- a slot's "boundingbox": {"circle": [x, y, r], "points": n} or {"vertices": [...]}.
- animation keys as short lists: rotate [t, angle], translate [t, x, y], scale [t, s] or
  [t, x, y], color [t, "rrggbbaa"], attachment [t, name or null], events [t, name], each
  numeric key with an optional curve name (CURVES) or Bézier list last. A timeline may
  instead be {"swing": [a, b], "period": p, "phase": 0..1}: a pendulum from a to b and back.
- an animation's "duration" (its length; keys may not go past it) and "loop": true
  (every value must end where it starts, so the loop has no seam), "leadsTo": "next" (the
  last 0.2 s ease into the next animation's first pose, so the hand-over does not jump).
Placement is worked out in the sheet pose: every bone where its x, y and scale put it, with
its rotation left out, so a bone's "rotation" bends the rig away from the drawing (a tail that
curls, a lid that stands open) and the pieces follow.
Every animation keys every value that some animation of the skeleton keys (missing ones
get one key with the setup value at time 0), so switching animations leaves nothing behind.
"""
import json
import math
import re
from pathlib import Path

from assetlib import AssetError

from . import affine

CURVES = {
    "linear": "linear",
    "stepped": "stepped",
    "ease": [0.42, 0.0, 0.58, 1.0],
    "easeIn": [0.42, 0.0, 1.0, 1.0],
    "easeOut": [0.0, 0.0, 0.58, 1.0],
    "sine": [0.37, 0.0, 0.63, 1.0],
    "backOut": [0.34, 1.56, 0.64, 1.0],
    "backIn": [0.36, 0.0, 0.66, -0.56],
}
RECIPE_KEYS = {"about", "skeleton", "parts", "variants", "name", "bones", "slots", "events", "animations"}
BONE_KEYS = {"name", "parent", "length", "x", "y", "rotation", "scaleX", "scaleY", "at"}
SLOT_KEYS = {"name", "bone", "attachment", "color", "blend", "part", "parts", "mirror", "centre", "boundingbox", "skins"}
BLENDS = {"normal", "additive", "multiply", "screen"}
COLOUR = re.compile(r"[0-9a-fA-F]{8}")
NAME = re.compile(r"[A-Za-z0-9_]+")
BONE_TIMELINES = ("rotate", "translate", "scale")
SLOT_TIMELINES = ("color", "attachment")


def _number(value, where, label):
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        raise AssetError(f"{label}: {where} must be a number, not {json.dumps(value)}")
    return float(value)


def _clean(value):
    """Rounds floats so that the output does not change with the last bits of a sum."""
    if isinstance(value, float):
        rounded = round(value, 4)
        return int(rounded) if rounded == int(rounded) else rounded
    if isinstance(value, list):
        return [_clean(item) for item in value]
    if isinstance(value, dict):
        return {key: _clean(item) for key, item in value.items()}
    return value


class _Parts:
    """One placement file seen through an alias."""

    def __init__(self, alias, entry, res_root, variant, label):
        if isinstance(entry, str):
            entry = {"file": entry}
        if not isinstance(entry, dict) or not isinstance(entry.get("file"), str):
            raise AssetError(f"{label}: parts alias {alias!r} needs a \"file\" (a res/... placement file)")
        self.alias, self.bone = alias, entry.get("bone")
        self.variant = entry.get("variant")
        if self.variant is not None:
            self.variant = str(self.variant).replace("{variant}", variant or "")
        self.path = Path(res_root).parent / entry["file"]
        try:
            self.sheet = json.loads(self.path.read_text(encoding="utf-8"))
        except OSError:
            raise AssetError(f"{label}: parts alias {alias!r}: {entry['file']} does not exist (is the art built?)") from None
        except ValueError as error:
            raise AssetError(f"{label}: parts alias {alias!r}: {entry['file']} is not valid JSON: {error}") from None
        self.file = entry["file"]
        self.res_root = Path(res_root)

    def part(self, name, label):
        found = self.sheet.get("parts", {}).get(name)
        if found is None:
            raise AssetError(f"{label}: {self.file} has no part {name!r}")
        return found

    def image(self, name, label):
        part = self.part(name, label)
        if "images" in part:
            if self.variant not in part["images"]:
                raise AssetError(f"{label}: part {name!r} of {self.file} has no variant {self.variant!r} (it has {sorted(part['images'])})")
            return self.res_root.parent / part["images"][self.variant]
        if self.variant is not None:
            raise AssetError(f"{label}: part {name!r} of {self.file} has no variants; the alias asks for {self.variant!r}")
        return self.res_root.parent / part["image"]

    def place(self, name, label):
        found = self.sheet.get("places", {}).get(name)
        if found is None:
            raise AssetError(f"{label}: {self.file} has no place {name!r}")
        return found


class Recipe:
    def __init__(self, path, label):
        self.path, self.label = Path(path), label
        try:
            self.data = json.loads(self.path.read_text(encoding="utf-8"))
        except ValueError as error:
            raise AssetError(f"{label}: not valid JSON: {error}") from None
        if not isinstance(self.data, dict):
            raise AssetError(f"{label}: a recipe is a JSON object")
        unknown = sorted(set(self.data) - RECIPE_KEYS)
        if unknown:
            raise AssetError(f"{label}: unknown keys {unknown}")
        variants = self.data.get("variants")
        if variants is not None and (not isinstance(variants, list) or not all(isinstance(v, str) for v in variants) or not variants):
            raise AssetError(f"{label}: \"variants\" must be a list of names")
        name = self.data.get("name", self.path.stem)
        if variants and "{variant}" not in name:
            raise AssetError(f"{label}: a recipe with variants needs a \"name\" holding {{variant}}")
        self.name_pattern = name

    def outputs(self):
        """[(output name, variant)] of this recipe."""
        variants = self.data.get("variants") or [None]
        return [(self.name_pattern.replace("{variant}", v or ""), v) for v in variants]

    def parts_files(self, res_root):
        files = []
        for entry in self.data.get("parts", {}).values():
            file = entry if isinstance(entry, str) else entry.get("file") if isinstance(entry, dict) else None
            if isinstance(file, str):
                files.append(Path(res_root).parent / file)
        return files

    def expand(self, res_root, variant=None, name=None):
        """(skeleton dict, {region name: PNG path}) for one output of the recipe."""
        label = self.label if variant is None else f"{self.label} (variant {variant})"
        return _Expander(self.data, res_root, variant, label, name or self.name_pattern).run()


class _Expander:
    def __init__(self, data, res_root, variant, label, name):
        self.data, self.res_root, self.variant, self.label, self.name = data, res_root, variant, label, name
        self.aliases = {}
        self.bones, self.world, self.bone_names = [], {}, []
        self.slots, self.skin, self.pictures = [], {}, {}
        self.named_skins = {}
        self.slot_setup = {}

    def run(self):
        for alias, entry in self.data.get("parts", {}).items():
            self.aliases[alias] = _Parts(alias, entry, self.res_root, self.variant, self.label)
        self._bones()
        for alias in self.aliases.values():
            if alias.bone is not None and alias.bone not in self.world:
                raise AssetError(f"{self.label}: parts alias {alias.alias!r} names unknown bone {alias.bone!r}")
        self._slots()
        events = self._events()
        animations = self._animations(events)
        skeleton = {"skeleton": {"name": self.name, **(self.data.get("skeleton") or {})}}
        if self.data.get("about"):
            skeleton["skeleton"]["about"] = self.data["about"]
        skeleton.update({"bones": self.bones, "slots": self.slots, "skins": {"default": self.skin, **self.named_skins}})
        if events:
            skeleton["events"] = events
        skeleton["animations"] = animations
        return _clean(skeleton), self.pictures

    # --- references into placement files

    def _reference(self, text, where):
        if not isinstance(text, str) or ":" not in text:
            raise AssetError(f"{self.label}: {where} must be \"alias:part\" or \"alias:@place\", not {json.dumps(text)}")
        alias, _, item = text.partition(":")
        if alias not in self.aliases:
            raise AssetError(f"{self.label}: {where} names unknown parts alias {alias!r}")
        return self.aliases[alias], item

    def _frame(self, alias, where):
        bone = alias.bone or self.bone_names[0]
        if bone not in self.world:
            raise AssetError(f"{self.label}: {where} uses alias {alias.alias!r} before its bone {bone!r} is defined")
        return self.world[bone]

    # --- bones

    def _bones(self):
        bones = self.data.get("bones")
        if not isinstance(bones, list) or not bones:
            raise AssetError(f"{self.label}: \"bones\" must be a non-empty list")
        for index, bone in enumerate(bones):
            if not isinstance(bone, dict) or not isinstance(bone.get("name"), str):
                raise AssetError(f"{self.label}: bone {index} needs a \"name\"")
            name = bone["name"]
            where = f"bone {name!r}"
            unknown = sorted(set(bone) - BONE_KEYS)
            if unknown:
                raise AssetError(f"{self.label}: {where} has unknown keys {unknown}")
            if name in self.world:
                raise AssetError(f"{self.label}: {where} appears twice")
            parent = bone.get("parent")
            if index == 0 and parent is not None:
                raise AssetError(f"{self.label}: the first bone is the root and has no parent")
            if index > 0 and parent not in self.world:
                raise AssetError(f"{self.label}: {where} needs a parent listed before it, not {json.dumps(parent)}")
            out = {"name": name}
            if parent:
                out["parent"] = parent
            for key in ("length", "x", "y", "rotation", "scaleX", "scaleY"):
                if key in bone:
                    out[key] = _number(bone[key], f"{where} {key}", self.label)
            if "at" in bone:
                if "x" in bone or "y" in bone:
                    raise AssetError(f"{self.label}: {where} has both \"at\" and x/y")
                out["x"], out["y"] = self._at(bone["at"], parent, where)
            parent_world = self.world[parent] if parent else affine.IDENTITY
            # The sheet pose: rotations left out, so that "rotation" bends the rig away from the drawing.
            mine = affine.local(out.get("x", 0), out.get("y", 0), 0, out.get("scaleX", 1), out.get("scaleY", 1))
            self.world[name] = affine.multiply(parent_world, mine)
            self.bone_names.append(name)
            self.bones.append(out)

    def _at(self, reference, parent, where):
        alias, item = self._reference(reference, f"{where} \"at\"")
        if item.startswith("@"):
            point = alias.place(item[1:], self.label)
        else:
            part = alias.part(item, self.label)
            point = part.get("pivot", part["offset"])
        if parent is None:
            raise AssetError(f"{self.label}: {where}: the root bone cannot use \"at\"")
        x, y = affine.apply(self._frame(alias, where), *point)
        return affine.apply(affine.invert(self.world[parent]), x, y)

    # --- slots and attachments

    def _slots(self):
        slots = self.data.get("slots", [])
        if not isinstance(slots, list):
            raise AssetError(f"{self.label}: \"slots\" must be a list")
        names = set()
        for index, slot in enumerate(slots):
            if not isinstance(slot, dict) or not isinstance(slot.get("name"), str):
                raise AssetError(f"{self.label}: slot {index} needs a \"name\"")
            name = slot["name"]
            where = f"slot {name!r}"
            unknown = sorted(set(slot) - SLOT_KEYS)
            if unknown:
                raise AssetError(f"{self.label}: {where} has unknown keys {unknown}")
            if name in names:
                raise AssetError(f"{self.label}: {where} appears twice")
            names.add(name)
            bone = slot.get("bone")
            if bone not in self.world:
                raise AssetError(f"{self.label}: {where} names unknown bone {json.dumps(bone)}")
            out = {"name": name, "bone": bone}
            attachments = {}
            references = ([slot["part"]] if "part" in slot else []) + list(slot.get("parts", []))
            for reference in references:
                attachment_name, attachment = self._region(reference, bone, slot, where)
                if attachment_name in attachments:
                    raise AssetError(f"{self.label}: {where} has two attachments named {attachment_name!r}")
                attachments[attachment_name] = attachment
            if "boundingbox" in slot:
                box_name = slot.get("attachment") or name
                attachments[box_name] = self._bounding_box(slot["boundingbox"], where)
            skinned = self._skinned(slot, bone, name, where)
            setup = slot.get("attachment", next(iter(attachments), next(iter(skinned), None)))
            if setup is not None and setup not in attachments and setup not in skinned:
                raise AssetError(f"{self.label}: {where} shows {setup!r}, which it does not have")
            if setup is not None:
                out["attachment"] = setup
            if "color" in slot:
                out["color"] = self._colour(slot["color"], f"{where} color")
            if "blend" in slot:
                if slot["blend"] not in BLENDS:
                    raise AssetError(f"{self.label}: {where} blend must be one of {sorted(BLENDS)}")
                out["blend"] = slot["blend"]
            self.slots.append(out)
            self.slot_setup[name] = (out.get("color", "ffffffff"), setup, set(attachments) | skinned)
            if attachments:
                self.skin[name] = attachments

    def _skinned(self, slot, bone, name, where):
        """Adds the slot's per-skin attachments; returns their names."""
        skins = slot.get("skins", {})
        if not isinstance(skins, dict) or not all(isinstance(k, str) and NAME.fullmatch(k) for k in skins):
            raise AssetError(f"{self.label}: {where} \"skins\" must map skin names to \"alias:part\"")
        names = set()
        for skin_name, reference in skins.items():
            if skin_name == "default":
                raise AssetError(f"{self.label}: {where}: \"default\" is not a skin of its own; use \"part\"")
            attachment_name, attachment = self._region(reference, bone, slot, where)
            self.named_skins.setdefault(skin_name, {}).setdefault(name, {})[attachment_name] = attachment
            names.add(attachment_name)
        return names

    def _region(self, reference, bone, slot, where):
        alias, item = self._reference(reference, f"{where} part")
        if item.startswith("@"):
            raise AssetError(f"{self.label}: {where}: {reference!r} is a place, not a part")
        part = alias.part(item, self.label)
        offset = part.get("mirror_offset") if slot.get("mirror") else part.get("offset")
        if offset is None:
            raise AssetError(f"{self.label}: {where}: part {item!r} of {alias.file} has no mirrored copy")
        image = alias.image(item, self.label)
        region = image.stem
        if region in self.pictures and self.pictures[region] != image:
            raise AssetError(f"{self.label}: two pictures named {region!r}: {self.pictures[region]} and {image}")
        self.pictures[region] = image
        placement = affine.multiply(affine.invert(self.world[bone]), affine.multiply(self._frame(alias, where), affine.local(*offset)))
        parts = affine.decompose(placement)
        if parts is None:
            raise AssetError(f"{self.label}: {where}: bone {bone!r} is skewed against the sheet; the picture cannot be placed")
        x, y, rotation, scale_x, scale_y = parts
        if slot.get("centre"):
            x = y = 0.0
        width, height = part["size"]
        attachment = {"x": round(x, 2), "y": round(y, 2)}
        if region != item:
            attachment = {"region": region, **attachment}
        if abs(rotation) > 1e-4:
            attachment["rotation"] = round(rotation, 3)
        if abs(scale_x - 1) > 1e-6 or abs(scale_y - 1) > 1e-6:
            attachment["scaleX"], attachment["scaleY"] = round(scale_x, 5), round(scale_y, 5)
        attachment["width"], attachment["height"] = width, height
        return item, attachment

    def _bounding_box(self, entry, where):
        if not isinstance(entry, dict):
            raise AssetError(f"{self.label}: {where} boundingbox must be an object")
        if "circle" in entry:
            circle = entry["circle"]
            if not isinstance(circle, list) or len(circle) != 3:
                raise AssetError(f"{self.label}: {where} boundingbox circle is [x, y, radius]")
            x, y, r = (_number(v, f"{where} circle", self.label) for v in circle)
            count = entry.get("points", 32)
            if not isinstance(count, int) or count < 3 or r <= 0:
                raise AssetError(f"{self.label}: {where} boundingbox needs a positive radius and at least 3 points")
            vertices = []
            for i in range(count):
                angle = 2 * math.pi * i / count
                vertices += [round(x + r * math.cos(angle), 2), round(y + r * math.sin(angle), 2)]
        else:
            vertices = entry.get("vertices")
            if not isinstance(vertices, list) or len(vertices) < 6 or len(vertices) % 2:
                raise AssetError(f"{self.label}: {where} boundingbox vertices must be x, y pairs, at least three")
            vertices = [_number(v, f"{where} vertex", self.label) for v in vertices]
        return {"type": "boundingbox", "vertices": vertices}

    def _colour(self, value, where):
        if not isinstance(value, str) or not COLOUR.fullmatch(value):
            raise AssetError(f"{self.label}: {where} must be RRGGBBAA, not {json.dumps(value)}")
        return value.lower()

    # --- events and animations

    def _events(self):
        events = self.data.get("events", {})
        if isinstance(events, list):
            events = {name: {} for name in events}
        if not isinstance(events, dict):
            raise AssetError(f"{self.label}: \"events\" must be a list of names or an object")
        for name, defaults in events.items():
            if not NAME.fullmatch(name) or not isinstance(defaults, dict):
                raise AssetError(f"{self.label}: event {name!r} needs a plain name and an object of defaults")
        return events

    def _animations(self, events):
        animations = self.data.get("animations", {})
        if not isinstance(animations, dict) or not animations:
            raise AssetError(f"{self.label}: \"animations\" must name at least one animation")
        out = {name: self._animation(name, animation, events) for name, animation in animations.items()}
        self._complete(out)
        for name, animation in animations.items():
            if "leadsTo" in animation:
                self._lead(out, name, animation["leadsTo"])
        return out

    def _lead(self, animations, name, entry):
        """Ends `name` in the first pose of the animation that follows it, so the hand-over
        does not jump: every numeric value the next one keys eases there in the last `blend` seconds."""
        where = f"animation {name!r} leadsTo"
        entry = {"animation": entry} if isinstance(entry, str) else entry
        following = animations.get(entry.get("animation")) if isinstance(entry, dict) else None
        if following is None:
            raise AssetError(f"{self.label}: {where} must name another animation of the skeleton")
        blend = _number(entry.get("blend", 0.2), f"{where} blend", self.label)
        mine = animations[name]
        end = self._last_time(mine)
        start = end - blend
        if blend <= 0 or start <= 0:
            raise AssetError(f"{self.label}: {where}: blend must be positive and shorter than the animation")
        for (group, owner, kind), keys in list(self._timelines(following)):
            if kind == "attachment":
                continue
            target = {k: v for k, v in keys[0].items() if k not in ("time", "curve")}
            own = mine.setdefault(group, {}).setdefault(owner, {}).get(kind)
            if own is None:
                own = [self._neutral(kind, owner)]
            elif own[-1]["time"] > start + 1e-9:
                if own[-1]["time"] >= end - 1e-9 and all(k["time"] <= start + 1e-9 for k in own[:-1]):
                    own = own[:-1]
                else:
                    raise AssetError(f"{self.label}: {where}: {kind} of {owner!r} still moves in the last {blend} s")
            held = {**own[-1], "time": start}
            if own[-1]["time"] < start - 1e-9:
                own = own + [held]
            own[-1] = {**{k: v for k, v in own[-1].items() if k != "curve"}, "curve": CURVES["ease"]}
            own.append({"time": end, **target})
            mine[group][owner][kind] = own

    def _neutral(self, kind, owner):
        if kind == "rotate":
            return {"time": 0, "angle": 0}
        if kind in ("translate", "scale"):
            value = 0 if kind == "translate" else 1
            return {"time": 0, "x": value, "y": value}
        if kind == "color":
            return {"time": 0, "color": self.slot_setup[owner][0]}
        return {"time": 0, "name": self.slot_setup[owner][1]}

    def _animation(self, name, animation, events):
        where = f"animation {name!r}"
        if not isinstance(animation, dict):
            raise AssetError(f"{self.label}: {where} must be an object")
        unknown = sorted(set(animation) - {"bones", "slots", "events", "drawOrder", "duration", "loop", "leadsTo", "about"})
        if unknown:
            raise AssetError(f"{self.label}: {where} has unknown keys {unknown}")
        duration = animation.get("duration")
        if duration is not None:
            duration = _number(duration, f"{where} duration", self.label)
        out = {}
        for bone, timelines in animation.get("bones", {}).items():
            if bone not in self.world:
                raise AssetError(f"{self.label}: {where} keys unknown bone {bone!r}")
            for kind, keys in timelines.items():
                if kind not in BONE_TIMELINES:
                    raise AssetError(f"{self.label}: {where} bone {bone!r}: unknown timeline {kind!r}")
                out.setdefault("bones", {}).setdefault(bone, {})[kind] = self._keys(kind, keys, duration, f"{where} bone {bone!r} {kind}")
        for slot, timelines in animation.get("slots", {}).items():
            if slot not in self.slot_setup:
                raise AssetError(f"{self.label}: {where} keys unknown slot {slot!r}")
            for kind, keys in timelines.items():
                if kind not in SLOT_TIMELINES:
                    raise AssetError(f"{self.label}: {where} slot {slot!r}: unknown timeline {kind!r}")
                converted = self._keys(kind, keys, duration, f"{where} slot {slot!r} {kind}")
                if kind == "attachment":
                    for key in converted:
                        if key["name"] is not None and key["name"] not in self.slot_setup[slot][2]:
                            raise AssetError(f"{self.label}: {where} slot {slot!r} shows unknown attachment {key['name']!r}")
                out.setdefault("slots", {}).setdefault(slot, {})[kind] = converted
        if "drawOrder" in animation:
            out["drawOrder"] = self._draw_order(animation["drawOrder"], f"{where} drawOrder")
        if "events" in animation:
            out["events"] = self._event_keys(animation["events"], events, f"{where} events")
        last = self._last_time(out)
        if duration is not None:
            if last > duration + 1e-9:
                raise AssetError(f"{self.label}: {where} has keys after its duration {duration}")
            if last < duration - 1e-9:
                self._stretch(out, duration)
        if animation.get("loop"):
            self._check_loop(out, where)
        return out

    def _curve(self, curve, where):
        if isinstance(curve, str):
            if curve not in CURVES:
                raise AssetError(f"{self.label}: {where}: unknown curve {curve!r} (one of {sorted(CURVES)})")
            return CURVES[curve]
        if isinstance(curve, list) and len(curve) == 4 and all(isinstance(v, (int, float)) for v in curve) and 0 <= curve[0] <= 1 and 0 <= curve[2] <= 1:
            return [float(v) for v in curve]
        raise AssetError(f"{self.label}: {where}: a curve is a name or [cx1, cy1, cx2, cy2] with cx in 0-1")

    def _keys(self, kind, keys, duration, where):
        if isinstance(keys, dict) and "swing" in keys:
            keys = self._swing(kind, keys, duration, where)
        if not isinstance(keys, list) or not keys:
            raise AssetError(f"{self.label}: {where} must be a non-empty list of keys")
        out, previous = [], -1.0
        for index, key in enumerate(keys):
            here = f"{where} key {index}"
            key = self._key(kind, key, here)
            if key["time"] < 0 or key["time"] <= previous:
                raise AssetError(f"{self.label}: {here}: times must start at 0 or later and increase")
            previous = key["time"]
            out.append(key)
        return out

    def _key(self, kind, key, where):
        if isinstance(key, dict):
            if not isinstance(key.get("time"), (int, float)):
                raise AssetError(f"{self.label}: {where} needs a \"time\"")
            key = dict(key)
            if "curve" in key:
                key["curve"] = self._curve(key["curve"], where)
            if kind == "color":
                key["color"] = self._colour(key.get("color"), f"{where} color")
            return key
        if not isinstance(key, list) or not key:
            raise AssetError(f"{self.label}: {where} must be a list [time, value...] or an object")
        time = _number(key[0], f"{where} time", self.label)
        values = list(key[1:])
        curve = None
        if _ends_in_curve(kind, values):
            curve = self._curve(values.pop(), where)
        out = {"time": time}
        if kind == "rotate":
            if len(values) != 1:
                raise AssetError(f"{self.label}: {where}: a rotate key is [time, angle, curve?]")
            out["angle"] = _number(values[0], f"{where} angle", self.label)
        elif kind in ("translate", "scale"):
            if kind == "scale" and len(values) == 1:
                values = values * 2
            if len(values) != 2:
                raise AssetError(f"{self.label}: {where}: a {kind} key is [time, x, y, curve?]")
            out["x"], out["y"] = (_number(v, f"{where} value", self.label) for v in values)
        elif kind == "color":
            if len(values) != 1:
                raise AssetError(f"{self.label}: {where}: a color key is [time, \"rrggbbaa\", curve?]")
            out["color"] = self._colour(values[0], f"{where} color")
        elif kind == "attachment":
            if len(values) != 1 or not (values[0] is None or isinstance(values[0], str)):
                raise AssetError(f"{self.label}: {where}: an attachment key is [time, name or null]")
            out["name"] = values[0]
        if curve is not None:
            out["curve"] = curve
        return out

    def _swing(self, kind, entry, duration, where):
        """Keys of a pendulum between two values: `a` at phase 0, `b` at phase 0.5."""
        if kind == "attachment":
            raise AssetError(f"{self.label}: {where}: attachments cannot swing")
        ends = entry.get("swing")
        period = entry.get("period")
        length = entry.get("duration", duration)
        phase = entry.get("phase", 0)
        if not isinstance(ends, list) or len(ends) != 2 or not isinstance(period, (int, float)) or period <= 0:
            raise AssetError(f"{self.label}: {where}: a swing is {{\"swing\": [a, b], \"period\": seconds, \"phase\": 0-1}}")
        if not isinstance(length, (int, float)) or length <= 0:
            raise AssetError(f"{self.label}: {where}: a swing needs the animation's \"duration\" (or its own)")
        if not isinstance(phase, (int, float)):
            raise AssetError(f"{self.label}: {where}: phase must be a number")
        curve = self._curve(entry.get("curve", "sine"), where)
        if curve == "stepped":
            raise AssetError(f"{self.label}: {where}: a swing cannot use a stepped curve")
        a, b = (self._swing_value(kind, end, where) for end in ends)
        u0 = phase % 1.0

        def at(t):
            """(value, half-cycle index, fraction of the way through it) at time t."""
            position = 2 * (u0 + t / period)
            half = math.floor(position + 1e-9)
            fraction = max(0.0, position - half)
            start, target = (a, b) if half % 2 == 0 else (b, a)
            return _lerp(start, target, _bezier_y(curve, fraction)), half, fraction

        value, half, fraction = at(0.0)
        keys = [[0.0, value, _split(curve, fraction)[1] if fraction > 1e-9 else curve, fraction]]
        k = half + 1
        while (t := (k / 2.0 - u0) * period) < length - 1e-9:
            keys.append([t, a if k % 2 == 0 else b, curve, 0.0])
            k += 1
        value, half, fraction = at(float(length))
        if fraction > 1e-9:
            begun = keys[-1][3]
            keys[-1][2] = _split(keys[-1][2], (fraction - begun) / (1 - begun))[0]
            keys.append([float(length), value, None, 0.0])
        else:
            keys.append([float(length), a if half % 2 == 0 else b, None, 0.0])
        return [[t, *self._swing_out(kind, v), *([c] if c is not None else [])] for t, v, c, _ in keys]

    def _swing_value(self, kind, value, where):
        if kind == "color":
            colour = self._colour(value, f"{where} swing")
            return tuple(int(colour[i : i + 2], 16) for i in range(0, 8, 2))
        if kind == "rotate" or (kind == "scale" and isinstance(value, (int, float))):
            v = _number(value, f"{where} swing", self.label)
            return (v,) if kind == "rotate" else (v, v)
        if isinstance(value, list) and len(value) == 2:
            return tuple(_number(v, f"{where} swing", self.label) for v in value)
        raise AssetError(f"{self.label}: {where}: swing ends must be values of the timeline")

    @staticmethod
    def _swing_out(kind, value):
        if kind == "color":
            return ["".join(f"{max(0, min(255, round(c))):02x}" for c in value)]
        return [round(v, 4) for v in value]

    def _draw_order(self, keys, where):
        if not isinstance(keys, list):
            raise AssetError(f"{self.label}: {where} must be a list")
        out = []
        for key in keys:
            time, order = (key[0], key[1]) if isinstance(key, list) and len(key) == 2 else (key.get("time"), key.get("order")) if isinstance(key, dict) else (None, None)
            time = _number(time, f"{where} time", self.label)
            if order is not None and sorted(order) != sorted(self.slot_setup):
                raise AssetError(f"{self.label}: {where}: an order names every slot once")
            out.append({"time": time} if order is None else {"time": time, "order": order})
        return out

    def _event_keys(self, keys, events, where):
        if not isinstance(keys, list):
            raise AssetError(f"{self.label}: {where} must be a list")
        out = []
        for key in keys:
            if isinstance(key, list) and len(key) in (2, 3):
                extra = key[2] if len(key) == 3 else {}
                key = {"time": key[0], "name": key[1], **(extra if isinstance(extra, dict) else {})}
            if not isinstance(key, dict):
                raise AssetError(f"{self.label}: {where}: an event key is [time, name] or an object")
            time = _number(key.get("time"), f"{where} time", self.label)
            if key.get("name") not in events:
                raise AssetError(f"{self.label}: {where}: unknown event {json.dumps(key.get('name'))} (declare it under \"events\")")
            out.append({**key, "time": time})
        if [k["time"] for k in out] != sorted(k["time"] for k in out):
            raise AssetError(f"{self.label}: {where}: keys must be in time order")
        return out

    @staticmethod
    def _timelines(animation):
        for bone, timelines in animation.get("bones", {}).items():
            for kind, keys in timelines.items():
                yield ("bones", bone, kind), keys
        for slot, timelines in animation.get("slots", {}).items():
            for kind, keys in timelines.items():
                yield ("slots", slot, kind), keys

    def _last_time(self, animation):
        times = [keys[-1]["time"] for _, keys in self._timelines(animation)]
        times += [key["time"] for key in animation.get("events", []) + animation.get("drawOrder", [])]
        return max(times, default=0.0)

    def _stretch(self, animation, duration):
        """Holds the longest numeric timeline's last value up to the duration, which sets the length."""
        for (group, owner, kind), keys in self._timelines(animation):
            if kind != "attachment":
                last = dict(keys[-1])
                last.pop("curve", None)
                last["time"] = duration
                keys[-1].pop("curve", None)
                keys.append(last)
                return
        raise AssetError(f"{self.label}: an animation with a duration needs at least one bone or colour timeline")

    def _check_loop(self, animation, where):
        for (group, owner, kind), keys in self._timelines(animation):
            if kind == "attachment":
                if keys[0]["time"] != 0:
                    raise AssetError(f"{self.label}: looping {where}: the attachment of {owner!r} needs a key at 0")
                continue
            first, last = ({k: v for k, v in key.items() if k not in ("time", "curve")} for key in (keys[0], keys[-1]))
            if any(abs(first[k] - last[k]) > 1e-3 if isinstance(first[k], float) else first[k] != last[k] for k in first):
                raise AssetError(f"{self.label}: looping {where}: {kind} of {owner!r} ends at {last}, not where it starts ({first})")

    def _complete(self, animations):
        keyed = {}
        for animation in animations.values():
            for address, _ in self._timelines(animation):
                keyed.setdefault(address, None)
        for animation in animations.values():
            present = {address for address, _ in self._timelines(animation)}
            for group, owner, kind in keyed:
                if (group, owner, kind) in present:
                    continue
                key = self._neutral(kind, owner)
                animation.setdefault(group, {}).setdefault(owner, {})[kind] = [key]


def _ends_in_curve(kind, values):
    """Whether a short key's last value is its curve: a Bézier list, or a name after numbers
    (a colour key's first text is the colour)."""
    if kind not in ("rotate", "translate", "scale", "color") or not values:
        return False
    last = values[-1]
    if isinstance(last, list):
        return True
    return isinstance(last, str) and (kind != "color" or len(values) == 2)


def _cubic(p1, p2, t):
    u = 1 - t
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t


def _bezier_t(curve, x):
    if curve == "linear":
        return x
    low, high = 0.0, 1.0
    for _ in range(60):
        mid = (low + high) / 2
        if _cubic(curve[0], curve[2], mid) < x:
            low = mid
        else:
            high = mid
    return (low + high) / 2


def _bezier_y(curve, x):
    if curve == "linear":
        return x
    return _cubic(curve[1], curve[3], _bezier_t(curve, x))


def _split(curve, x):
    """The curve cut at time fraction x into two curves, each again from (0, 0) to (1, 1)."""
    if curve == "linear" or x <= 0 or x >= 1:
        return curve, curve
    t = _bezier_t(curve, x)
    p0, p1, p2, p3 = (0.0, 0.0), (curve[0], curve[1]), (curve[2], curve[3]), (1.0, 1.0)
    lerp = lambda p, q: (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
    a, b, c = lerp(p0, p1), lerp(p1, p2), lerp(p2, p3)
    d, e = lerp(a, b), lerp(b, c)
    m = lerp(d, e)
    if abs(m[1]) < 1e-9 or abs(1 - m[1]) < 1e-9:
        return "linear", "linear"
    left = [a[0] / m[0], a[1] / m[1], d[0] / m[0], d[1] / m[1]]
    right = [(e[0] - m[0]) / (1 - m[0]), (e[1] - m[1]) / (1 - m[1]), (c[0] - m[0]) / (1 - m[0]), (c[1] - m[1]) / (1 - m[1])]
    return [round(v, 5) for v in left], [round(v, 5) for v in right]


def _lerp(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))
