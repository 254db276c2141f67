"""Layouts: checks the layout files of assets/layouts against the format (docs/formats/layout.md)
and against what the game code looks up in them (assets/layouts/contract.json), then copies
them into res/ (see docs/assets/animation-assets.md).

assets/layouts/res/<path>.csb  ->  res/<path>.csb, byte for byte.
A layout is refused for bad JSON, an unknown node kind or property (a typo would silently
be ignored by the loader), a value of the wrong form, a picture or font the asset tree does
not hold, a nested layout or animation that does not exist, a timeline track aimed at no
node, two nodes of one name (the game finds nodes by name), a missing contract node or
animation, or a visible button smaller than a child's finger. One name may repeat under
different parents (the game finds such nodes inside their parent, and the contract names
them by path, "Panel_star/Image_1"); two nodes of one name under one parent, or a repeated
name that the contract or a timeline track names alone, are refused.
"""
import json
import re
from pathlib import Path

from assetlib import AssetError, replace_outputs

from art import png

SOURCE_DIR = "layouts"
CONTRACT = "contract.json"
CONTRACT_DIR = "contract"
MIN_BUTTON = 80
COMMON = {
    "type", "name", "tag", "actionTag", "position", "anchor", "size", "scale", "rotation", "visible", "opacity",
    "color", "cascadeOpacity", "cascadeColor", "z", "touchEnabled", "swallowTouches", "enabled", "children",
}
PANEL = {"background", "clipping"}
KINDS = {
    "Node": set(),
    "Panel": PANEL,
    "Layout": PANEL,
    "ScrollView": PANEL | {"direction", "innerSize", "bounce", "inertia", "scrollBar"},
    "ImageView": {"image", "scale9", "capInsets"},
    "Button": {"normal", "pressed", "disabled", "scale9", "capInsets", "zoomOnPress", "zoomScale", "title"},
    "Text": {"text", "font", "fontSize", "textColor", "hAlign", "vAlign", "areaSize"},
    "TextAtlas": {"text", "charMap", "itemWidth", "itemHeight", "startChar"},
    "LoadingBar": {"image", "percent", "direction", "scale9", "capInsets"},
    "ProjectNode": {"file", "play"},
    "Particle": {"file"},
    "Skeleton": {"file", "atlas", "animation", "loop", "scale"},
}
PANEL_KINDS = {"Panel", "Layout", "ScrollView"}
EASINGS = {"linear", "constant"} | {
    f"{name}{way}" for name in ("sine", "quad", "cubic", "quart", "quint", "expo", "circ", "back", "elastic", "bounce")
    for way in ("In", "Out", "InOut")
}
PROPERTIES = {"position", "scale", "rotation", "opacity", "color", "visible", "image"}
HEX = re.compile(r"#[0-9a-fA-F]{6}")
HEX_ALPHA = re.compile(r"#[0-9a-fA-F]{6}([0-9a-fA-F]{2})?")


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def _is_pair(value):
    return isinstance(value, list) and len(value) == 2 and all(_is_number(v) for v in value)


def _is_colour(value):
    if isinstance(value, str):
        return bool(HEX.fullmatch(value))
    return isinstance(value, list) and len(value) == 3 and all(isinstance(v, int) and 0 <= v <= 255 for v in value)


class _Checker:
    def __init__(self, ctx, sources, label, relative):
        self.ctx, self.sources, self.label, self.relative = ctx, sources, label, relative
        self.names = {}  # name -> kind of its first node
        self.repeated = set()  # names of more than one node
        self.paths = {}  # "a/b/c" paths from the root's children -> kind
        self.nested_names = set()

    def fail(self, message):
        raise AssetError(f"{self.label}: {message}")

    def resolve(self, name):
        """The file the game would find: under the resource root, or through the "res" search path."""
        for candidate in (self.ctx.out / "res" / name, self.ctx.out / name):
            if candidate.is_file():
                return candidate
        return None

    def picture(self, value, where):
        if isinstance(value, dict) and set(value) == {"frame"} and isinstance(value["frame"], str):
            return None
        if isinstance(value, dict) and set(value) == {"file"}:
            value = value["file"]
        if not isinstance(value, str) or not value:
            self.fail(f"{where}: a picture is \"res/a.png\", {{\"file\": ...}} or {{\"frame\": ...}}")
        found = self.resolve(value)
        if found is None:
            self.fail(f"{where}: picture {value!r} is not in the asset tree (is the art built?)")
        return found

    def font(self, value, where):
        if not isinstance(value, str) or self.resolve(value) is None:
            self.fail(f"{where}: font {value!r} is not in the asset tree")

    def nested(self, file, where):
        """The parsed source of a nested layout."""
        for candidate in (Path(file), Path("res") / file):
            if candidate in self.sources:
                return self.sources[candidate]
        self.fail(f"{where}: nested layout {file!r} is not one of assets/{SOURCE_DIR}")

    # --- nodes

    def node(self, node, where, path, siblings=None):
        """Checks a node and its children; `path` is its track path ("" for the root, None when
        unnamed); `siblings` collects the names of the nodes that share its parent."""
        if not isinstance(node, dict):
            self.fail(f"{where}: a node is an object")
        kind = node.get("type")
        if kind not in KINDS:
            self.fail(f"{where}: unknown node type {kind!r}")
        name = node.get("name", "")
        if not isinstance(name, str):
            self.fail(f"{where}: name must be text")
        here = f"node {name!r}" if name else where
        unknown = sorted(set(node) - COMMON - KINDS[kind])
        if unknown:
            self.fail(f"{here}: unknown properties {unknown} for a {kind}")
        if name:
            if siblings is not None and name in siblings:
                self.fail(f"{here}: two nodes are named {name!r}; the game would only find the first")
            if siblings is not None:
                siblings.add(name)
            if name in self.names:
                self.repeated.add(name)
            else:
                self.names[name] = kind
        if path:
            self.paths[path] = kind
        self.common(node, here, kind)
        getattr(self, f"kind_{kind}", lambda *_: None)(node, here)
        children = node.get("children", [])
        if not isinstance(children, list):
            self.fail(f"{here}: children must be a list")
        child_names = set()
        for index, child in enumerate(children):
            child_name = child.get("name", "") if isinstance(child, dict) else ""
            child_path = (f"{path}/{child_name}" if path else child_name) if path is not None and child_name else None
            self.node(child, f"{here} child {index}", child_path, child_names)

    def common(self, node, here, kind):
        for key in ("position", "anchor", "size"):
            if key in node and not _is_pair(node[key]):
                self.fail(f"{here}: {key} must be [x, y]")
        if "size" in node and any(v < 0 for v in node["size"]):
            self.fail(f"{here}: size cannot be negative")
        if "scale" in node and not (_is_number(node["scale"]) or _is_pair(node["scale"])):
            self.fail(f"{here}: scale must be a number or [x, y]")
        if "rotation" in node and not _is_number(node["rotation"]):
            self.fail(f"{here}: rotation must be a number")
        for key in ("visible", "cascadeOpacity", "cascadeColor", "touchEnabled", "swallowTouches", "enabled"):
            if key in node and not isinstance(node[key], bool):
                self.fail(f"{here}: {key} must be true or false")
        for key in ("tag", "actionTag", "z"):
            if key in node and (not isinstance(node[key], int) or isinstance(node[key], bool)):
                self.fail(f"{here}: {key} must be a whole number")
        if "opacity" in node and not (isinstance(node["opacity"], int) and 0 <= node["opacity"] <= 255):
            self.fail(f"{here}: opacity must be 0-255")
        if "color" in node and not _is_colour(node["color"]):
            self.fail(f"{here}: color must be [r, g, b] or \"#rrggbb\"")

    def insets(self, node, here):
        insets = node.get("capInsets")
        if insets is not None and not (isinstance(insets, list) and len(insets) == 4 and all(_is_number(v) for v in insets)):
            self.fail(f"{here}: capInsets must be [x, y, width, height]")
        if "scale9" in node and not isinstance(node["scale9"], bool):
            self.fail(f"{here}: scale9 must be true or false")

    def kind_Panel(self, node, here):
        background = node.get("background")
        if background is not None:
            if not isinstance(background, dict) or set(background) - {"color", "opacity", "image", "scale9", "capInsets"}:
                self.fail(f"{here}: background holds color, opacity, image, scale9, capInsets")
            if "color" in background and not _is_colour(background["color"]):
                self.fail(f"{here}: background color must be [r, g, b] or \"#rrggbb\"")
            if "opacity" in background and not (isinstance(background["opacity"], int) and 0 <= background["opacity"] <= 255):
                self.fail(f"{here}: background opacity must be 0-255")
            if "image" in background:
                self.picture(background["image"], f"{here} background")
            self.insets(background, f"{here} background")
        if "clipping" in node and not isinstance(node["clipping"], bool):
            self.fail(f"{here}: clipping must be true or false")

    kind_Layout = kind_Panel

    def kind_ScrollView(self, node, here):
        self.kind_Panel(node, here)
        if node.get("direction", "vertical") not in ("vertical", "horizontal", "both", "none"):
            self.fail(f"{here}: direction must be vertical, horizontal, both or none")
        if "innerSize" in node and not _is_pair(node["innerSize"]):
            self.fail(f"{here}: innerSize must be [w, h]")

    def kind_ImageView(self, node, here):
        if "image" not in node:
            self.fail(f"{here}: an ImageView needs an image")
        self.picture(node["image"], here)
        self.insets(node, here)

    def kind_Button(self, node, here):
        if "normal" not in node:
            self.fail(f"{here}: a Button needs a normal picture")
        normal = self.picture(node["normal"], here)
        for key in ("pressed", "disabled"):
            if key in node:
                self.picture(node[key], f"{here} {key}")
        self.insets(node, here)
        title = node.get("title")
        if title is not None:
            if not isinstance(title, dict) or set(title) - {"text", "font", "fontSize", "color"}:
                self.fail(f"{here}: title holds text, font, fontSize, color")
            if "font" in title:
                self.font(title["font"], f"{here} title")
        if normal is not None and node.get("visible", True) and not node.get("scale9"):
            width, height = png.size(normal)
            scale = node.get("scale", 1)
            sx, sy = (scale, scale) if _is_number(scale) else scale
            if min(width * sx, height * sy) < MIN_BUTTON:
                self.fail(f"{here}: the button is {width * sx:.0f}x{height * sy:.0f}; a child's finger needs {MIN_BUTTON} px")

    def kind_Text(self, node, here):
        if "text" in node and not isinstance(node["text"], str):
            self.fail(f"{here}: text must be text")
        if "font" in node:
            self.font(node["font"], here)
        if "fontSize" in node and not (_is_number(node["fontSize"]) and node["fontSize"] > 0):
            self.fail(f"{here}: fontSize must be positive")
        colour = node.get("textColor")
        if colour is not None and not (
            (isinstance(colour, str) and HEX_ALPHA.fullmatch(colour))
            or (isinstance(colour, list) and len(colour) in (3, 4) and all(isinstance(v, int) and 0 <= v <= 255 for v in colour))
        ):
            self.fail(f"{here}: textColor must be [r, g, b(, a)] or \"#rrggbb[aa]\"")
        if node.get("hAlign", "left") not in ("left", "center", "right") or node.get("vAlign", "top") not in ("top", "center", "bottom"):
            self.fail(f"{here}: hAlign is left/center/right, vAlign top/center/bottom")
        if "areaSize" in node and not _is_pair(node["areaSize"]):
            self.fail(f"{here}: areaSize must be [w, h]")

    def kind_TextAtlas(self, node, here):
        self.picture(node.get("charMap"), here)
        for key in ("itemWidth", "itemHeight"):
            if not (isinstance(node.get(key), int) and node[key] > 0):
                self.fail(f"{here}: {key} must be a positive whole number")

    def kind_LoadingBar(self, node, here):
        self.picture(node.get("image"), here)
        self.insets(node, here)
        if "percent" in node and not (_is_number(node["percent"]) and 0 <= node["percent"] <= 100):
            self.fail(f"{here}: percent must be 0-100")
        if node.get("direction", "left") not in ("left", "right"):
            self.fail(f"{here}: direction must be left or right")

    def kind_ProjectNode(self, node, here):
        file = node.get("file")
        if not isinstance(file, str):
            self.fail(f"{here}: a ProjectNode needs a \"file\"")
        nested = self.nested(file, here)
        self.nested_names |= nested["names"]
        play = node.get("play")
        if play is not None:
            if not isinstance(play, dict) or play.get("animation") not in nested["animations"]:
                self.fail(f"{here}: play names no animation of {file}")

    def kind_Particle(self, node, here):
        if not isinstance(node.get("file"), str) or not node["file"].endswith(".plist"):
            self.fail(f"{here}: a Particle needs a .plist \"file\"")

    def kind_Skeleton(self, node, here):
        if not all(isinstance(node.get(key), str) for key in ("file", "atlas")):
            self.fail(f"{here}: a Skeleton needs \"file\" and \"atlas\"")

    # --- timeline

    def timeline(self, timeline):
        if not isinstance(timeline, dict):
            self.fail("timeline must be an object")
        duration = timeline.get("duration")
        if duration is not None and not (isinstance(duration, int) and duration >= 0):
            self.fail("timeline duration is a whole number of frames")
        names = []
        for animation in timeline.get("animations", []):
            if not isinstance(animation, dict) or not isinstance(animation.get("name"), str):
                self.fail("a timeline animation needs a name")
            start, end = animation.get("start"), animation.get("end")
            if not (isinstance(start, int) and isinstance(end, int) and 0 <= start <= end):
                self.fail(f"animation {animation['name']!r}: start and end are frames, start <= end")
            if duration is not None and end > duration:
                self.fail(f"animation {animation['name']!r} ends after the timeline's {duration} frames")
            names.append(animation["name"])
        if len(set(names)) != len(names):
            self.fail("two timeline animations share a name")
        for index, track in enumerate(timeline.get("tracks", [])):
            self.track(track, f"track {index}")
        return set(names)

    def track(self, track, where):
        if not isinstance(track, dict):
            self.fail(f"{where}: a track is an object")
        target = track.get("target")
        if target is not None:
            where = f"{where} ({target} {track.get('property')})"
            known = target in self.names or target in self.paths or target.split("/")[-1] in self.nested_names
            if not known:
                self.fail(f"{where}: no node of that name or path")
            if target in self.repeated and target not in self.paths:
                self.fail(f"{where}: more than one node is named {target!r}; name it by its path")
        prop = track.get("property")
        if prop not in PROPERTIES:
            self.fail(f"{where}: unknown property {prop!r}")
        keyframes = track.get("keyframes")
        if not isinstance(keyframes, list) or not keyframes:
            self.fail(f"{where}: needs keyframes")
        previous = -1
        for key in keyframes:
            if not isinstance(key, dict) or not isinstance(key.get("frame"), int) or "value" not in key:
                self.fail(f"{where}: a keyframe needs a whole \"frame\" and a \"value\"")
            if key["frame"] <= previous:
                self.fail(f"{where}: keyframe frames must increase")
            previous = key["frame"]
            if key.get("easing", "linear") not in EASINGS:
                self.fail(f"{where}: unknown easing {key['easing']!r}")
            self.value(prop, key["value"], f"{where} frame {key['frame']}")

    def value(self, prop, value, where):
        good = {
            "position": _is_pair(value),
            "scale": _is_number(value) or _is_pair(value),
            "rotation": _is_number(value),
            "opacity": isinstance(value, int) and 0 <= value <= 255,
            "color": _is_colour(value),
            "visible": isinstance(value, bool),
            "image": True,
        }[prop]
        if not good:
            self.fail(f"{where}: bad {prop} value {json.dumps(value)}")
        if prop == "image":
            self.picture(value, where)


def _parse(path, label):
    try:
        document = json.loads(path.read_text(encoding="utf-8"))
    except ValueError as error:
        raise AssetError(f"{label}: not valid JSON: {error}") from None
    if not isinstance(document, dict) or not isinstance(document.get("root"), dict):
        raise AssetError(f"{label}: a layout is an object with a \"root\" node")
    version = document.get("version", 1)
    if version != 1:
        raise AssetError(f"{label}: version {version!r}; this pipeline writes version 1")
    unknown = sorted(set(document) - {"version", "root", "timeline"})
    if unknown:
        raise AssetError(f"{label}: unknown members {unknown}")
    return document


def _nested_files(node):
    if not isinstance(node, dict):
        return []
    files = [node["file"]] if node.get("type") == "ProjectNode" and isinstance(node.get("file"), str) else []
    for child in node.get("children", []) if isinstance(node.get("children"), list) else []:
        files += _nested_files(child)
    return files


def _order(sources):
    """Nested layouts before the layouts that hold them."""
    done, order = set(), []

    def visit(relative, chain):
        if relative in done:
            return
        if relative in chain:
            raise AssetError(f"{sources[relative]['label']}: layouts nest in a circle")
        for file in _nested_files(sources[relative]["document"]["root"]):
            for candidate in (Path(file), Path("res") / file):
                if candidate in sources:
                    visit(candidate, chain | {relative})
        done.add(relative)
        order.append(relative)

    for relative in sorted(sources):
        visit(relative, set())
    return order


def _load_contract(ctx, source_dir):
    """contract.json plus one file per game area under contract/, so areas change apart."""
    files = [source_dir / CONTRACT] + sorted((source_dir / CONTRACT_DIR).glob("*.json"))
    contract = {}
    for path in files:
        if not path.exists():
            continue
        label = str(path.relative_to(ctx.root))
        try:
            part = json.loads(path.read_text(encoding="utf-8"))
        except ValueError as error:
            raise AssetError(f"{label}: not valid JSON: {error}") from None
        for name, wanted in part.items():
            if name != "about" and name in contract:
                raise AssetError(f"{label}: {name} is already in another contract file")
            contract[name] = wanted
    return contract, set(files) | {source_dir / CONTRACT_DIR}


def build(ctx):
    source_dir = ctx.assets / SOURCE_DIR
    if not source_dir.is_dir():
        return
    contract, contract_files = _load_contract(ctx, source_dir)
    contract_label = "the layout contract"
    sources = {}
    for path in sorted(source_dir.rglob("*")):
        if path.is_dir() or path in contract_files:
            continue
        label = str(path.relative_to(ctx.root))
        if path.suffix != ".csb" or (source_dir / "res") not in path.parents:
            raise AssetError(f"{label}: layouts are .csb files under assets/{SOURCE_DIR}/res/")
        relative = path.relative_to(source_dir)
        sources[relative] = {"path": path, "label": label, "document": _parse(path, label)}

    for relative in _order(sources):
        source = sources[relative]
        checker = _Checker(ctx, sources, source["label"], relative)
        checker.node(source["document"]["root"], "root", "")
        animations = checker.timeline(source["document"]["timeline"]) if "timeline" in source["document"] else set()
        source["names"], source["animations"] = set(checker.names) | checker.nested_names, animations
        wanted = contract.get(str(relative), {})
        for name, kind in wanted.get("nodes", {}).items():
            if name in checker.repeated:
                raise AssetError(f"{source['label']}: more than one node is named {name!r}; the contract names it by its path")
            found = checker.paths.get(name) if "/" in name else checker.names.get(name)
            if found is None:
                raise AssetError(f"{source['label']}: the game needs node {name!r} ({kind}; {contract_label})")
            same = found == kind or {found, kind} <= {"Panel", "Layout"}
            if not same:
                raise AssetError(f"{source['label']}: node {name!r} is a {found}; the game needs a {kind} ({contract_label})")
        for name in wanted.get("animations", []):
            if name not in animations:
                raise AssetError(f"{source['label']}: the game plays timeline animation {name!r} ({contract_label})")
    for name in contract:
        if name != "about" and Path(name) not in sources:
            raise AssetError(f"{contract_label}: names {name}, which no layout makes")

    work_dir = ctx.out / ".layouts"
    work_dir.mkdir(parents=True, exist_ok=True)
    current, copied = set(), 0
    for relative, source in sorted(sources.items()):
        target = ctx.out / relative
        key = f"layouts:{relative}"
        current.add(str(relative))
        fresh, digest = ctx.up_to_date(key, [source["path"]], [target])
        if not fresh:
            ctx.copy(source["path"], target)
            ctx.mark_built(key, digest)
            copied += 1
    replace_outputs(work_dir / "outputs.json", current, ctx.out)
    print(f"[assets] layouts: {len(sources)} layouts checked, {copied} copied", flush=True)
