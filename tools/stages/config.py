"""Config: checks the game's configuration files in assets/Config and copies them to res/Config.

Every file must be strict JSON (no comments, no trailing commas, no repeated keys) and hold
an array of record objects with the members its record kind needs, each of the right JSON
type: integers as JSON integers in the 32-bit range, texts, points "{x,y}", rectangles
"{x,y,w,h}" and integer lists "{a,b,c}" as strings. Ids must be unique and the records
must name each other correctly (sub-menu entries, animations, prizes, pools). A file that
breaks a rule raises AssetError naming the file and the record (docs/game/data.md).
"""
import json
import re
from pathlib import Path

from assetlib import AssetError

INT32 = (-(2**31), 2**31 - 1)
NUMBER = r"-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?"
POINT = re.compile(r"^\{%s,%s\}$" % (NUMBER, NUMBER))
RECT = re.compile(r"^\{%s,%s,%s,%s\}$" % ((NUMBER,) * 4))
INT_LIST = re.compile(r"^\{(?:-?\d+(?:,-?\d+)*)?\}$")

SOUND_COUNT = 46  # RES_SOUND_ID 0-45
ITEM_TYPES = range(0, 50)
MONSTER_TYPES = range(0, 40)
ROOMS = range(0, 5)
MESSAGE_IDS = ("Item1", "Item2", "Item3", "Item4")

# Members of each record kind: key -> int, text, "text or empty", point, rect or list.
SCHEMAS = {
    "Item.json": {
        "ID": "int", "scene": "int", "IsMultiple": "int", "IconResID": "list", "GraphicsType": "int",
        "BrushOrEraser": "int", "Trigger": "rect", "SoundID": "list", "AniID": "list", "ConfigPos": "point",
        "RoleAniType": "int", "MoveRange": "rect", "Coin_DNC": "int", "Coin_C": "int", "ProcessID": "int",
    },
    "Monster.json": {
        "SceneID": "int", "Type": "int", "ItemType": "list", "ID": "int", "DefaultPic": "text",
        "GraphicsBoardMode": "int", "BrushImg": "text or empty", "ImageID": "list", "Pos": "point", "Visible": "int",
        "DoneNum": "int", "Flag": "int", "Rotation": "int", "Scale": "int", "AniID": "int", "AddType": "int",
        "Zorder": "int", "ProcessId": "list",
    },
    "Ani.json": {"ID": "int", "Spine": "int", "FilePath": "text", "FileName": "text", "AniName": "text"},
    "commonData.json": {"ID": "int", "DefaultValue": "int", "Price": "int"},
    "DialogTable.json": {"ID": "int", "Dialog1": "text", "Dialog2": "text"},
    "ItemSubMenu.json": {
        "ID": "int", "Icon": "text", "Image": "text", "ItemImage": "text", "MissionIcon": "text", "Flag": "int",
        "Lock": "int", "Price": "int", "Scale": "int", "TextureResType": "int", "Room": "int", "EPorpUI": "int",
        "Weight": "int", "IsDialog": "int",
    },
    "Lucky.json": {"ID": "int", "ItemsubID": "int", "Name": "text", "Price": "int", "probability": "int"},
    "RandomData.json": {"ID": "int", "SpaPool": "list", "MakeupPool": "list", "DressPool": "list",
                        "LuckyPool": "list"},
    "Role.json": {
        "ID": "int", "Lock": "int", "Body_up": "text", "Body_down": "text", "Yanbai": "text", "Eyeball": "text",
        "Spa_Toufa": "text", "Toufa": "text", "CloseEye": "text", "YanbaiLeftPos": "point",
        "YanbaiRightPos": "point", "EyeBallLeftPos": "point", "EyeBallRightPos": "point",
        "CloseEyeLeftPos": "point", "CloseEyeRightPos": "point", "Body_down_yuwei": "text",
    },
}
# Optional members, absent from most records: key -> kind, with the value an absent one stands for.
OPTIONAL = {
    "Item.json": {
        "Consumable": ("int", 0), "BrushesHair": ("int", 0), "IgnoresShown": ("list", "{}"),
        "IgnoresHidden": ("list", "{}"), "HidesAniAfterHit": ("int", 0), "ClearsFace": ("int", 0),
    },
}
# The tool types whose refills the profile counts (shampoo, conditioner, face wash).
CONSUMABLE_TOOLS = (0, 2, 6)
FILES = sorted(SCHEMAS) + ["messageBox.json"]


def _reject_repeated_keys(pairs):
    keys = [key for key, _ in pairs]
    repeated = sorted({key for key in keys if keys.count(key) > 1})
    if repeated:
        raise ValueError(f"repeated key {repeated[0]!r}")
    return dict(pairs)


def _reject_constant(name):
    raise ValueError(f"{name} is not JSON")


def parse(path):
    """The JSON value of a file, by the rules of the game's parser (strict JSON, UTF-8)."""
    try:
        text = path.read_bytes().decode("utf-8")
        return json.loads(text, object_pairs_hook=_reject_repeated_keys, parse_constant=_reject_constant)
    except OSError as error:
        raise AssetError(f"{path}: cannot be read: {error}") from None
    except (UnicodeDecodeError, ValueError) as error:
        raise AssetError(f"{path}: not valid JSON: {error}") from None


def _int_list(text):
    return [int(piece) for piece in text[1:-1].split(",")] if text != "{}" else []


def check_record(record, schema, where, optional=None):
    """The record with its list members as Python lists and its optional members filled in;
    a wrong member raises AssetError."""
    if not isinstance(record, dict):
        raise AssetError(f"{where}: is not an object")
    optional = optional or {}
    values = {}
    members = list(schema.items()) + [(key, kind) for key, (kind, _) in optional.items()]
    for key, kind in members:
        if key not in record:
            if key in optional:
                default = optional[key][1]
                values[key] = _int_list(default) if kind == "list" else default
                continue
            raise AssetError(f"{where}: member {key!r} is missing")
        value = record[key]
        if kind == "int":
            if not isinstance(value, int) or isinstance(value, bool) or not INT32[0] <= value <= INT32[1]:
                raise AssetError(f"{where}: {key!r} must be a 32-bit JSON integer, not {value!r}")
        elif not isinstance(value, str):
            raise AssetError(f"{where}: {key!r} must be a string, not {value!r}")
        elif kind == "point" and not POINT.match(value):
            raise AssetError(f"{where}: {key!r} must be a point \"{{x,y}}\", not {value!r}")
        elif kind == "rect" and not RECT.match(value):
            raise AssetError(f"{where}: {key!r} must be a rectangle \"{{x,y,w,h}}\", not {value!r}")
        elif kind == "list":
            if not INT_LIST.match(value):
                raise AssetError(f"{where}: {key!r} must be an integer list \"{{a,b,c}}\", not {value!r}")
            value = _int_list(value)
        elif kind == "text" and not value:
            raise AssetError(f"{where}: {key!r} must not be empty (use \"NA\" for none)")
        values[key] = value
    unknown = sorted(set(record) - set(schema) - set(optional))
    if unknown:
        raise AssetError(f"{where}: unknown member {unknown[0]!r}")
    return values


def check_records(path, document, schema, optional=None):
    if not isinstance(document, list):
        raise AssetError(f"{path}: the root must be an array of records")
    return [check_record(record, schema, f"{path} record {index}", optional) for index, record in enumerate(document)]


def by_id(path, records, key=lambda r: r["ID"]):
    table = {}
    for record in records:
        if key(record) in table:
            raise AssetError(f"{path}: ID {key(record)} is used twice")
        table[key(record)] = record
    return table


def check_messages(path, document):
    if not isinstance(document, list) or not document or not isinstance(document[0], dict):
        raise AssetError(f"{path}: the root must be an array whose first element holds the messages")
    for message in MESSAGE_IDS:
        text = document[0].get(message)
        if not isinstance(text, str) or not text.strip():
            raise AssetError(f"{path}: message {message!r} must be a non-empty text")


def check_references(paths, tables):
    """The records must name records that exist and fit where they are used."""
    items, monsters = tables["Item.json"], tables["Monster.json"]
    entries, anis = tables["ItemSubMenu.json"], tables["Ani.json"]
    luckies, pools, dialogs = tables["Lucky.json"], tables["RandomData.json"], tables["DialogTable.json"]

    def fail(name, record, message):
        raise AssetError(f"{paths[name]} record ID {record['ID']}: {message}")

    for item in items.values():
        if item["ID"] not in ITEM_TYPES:
            fail("Item.json", item, "tool types are 0-49")
        if item["scene"] not in ROOMS:
            fail("Item.json", item, f"room {item['scene']} does not exist")
        if item["IsMultiple"] == 1 and not item["IconResID"]:
            fail("Item.json", item, "a tool with a sub-menu lists its entries in IconResID")
        for entry in item["IconResID"]:
            if entry not in entries:
                fail("Item.json", item, f"sub-menu entry {entry} does not exist")
        if len(item["SoundID"]) != 4:
            fail("Item.json", item, "SoundID holds one entry per sound slot (4)")
        for slot, sound in enumerate(item["SoundID"]):
            if sound != -1 and not (sound // 100 in (0, 1) and 0 <= sound % 100 < SOUND_COUNT):
                fail("Item.json", item, f"SoundID entry {sound} is neither -1 nor loop * 100 + a sound 0-45")
            if sound >= 100 and slot == 3:
                fail("Item.json", item, "the drop sound (slot 3) cannot loop")
        if item["AniID"] and len(item["AniID"]) != 4:
            fail("Item.json", item, "AniID is empty or holds one entry per animation slot (4)")
        if item["AniID"] and item["AniID"][2] == 0:
            fail("Item.json", item, "AniID entry 2 (the hit animation) gives the animation node")
        for ani in item["AniID"]:
            if ani and ani not in anis:
                fail("Item.json", item, f"animation {ani} does not exist")
        for ani in item["AniID"][:1] + item["AniID"][3:]:
            if ani and anis[ani]["FilePath"] != anis[item["AniID"][2]]["FilePath"]:
                fail("Item.json", item, f"animation {ani} plays on another layout than the hit animation")
        for flag in ("Consumable", "BrushesHair", "HidesAniAfterHit", "ClearsFace"):
            if item[flag] not in (0, 1):
                fail("Item.json", item, f"{flag} is 0 or 1")
        if item["Consumable"] and item["ID"] not in CONSUMABLE_TOOLS:
            fail("Item.json", item, f"only tools {CONSUMABLE_TOOLS} have refills the profile counts")
        for key in ("IgnoresShown", "IgnoresHidden"):
            types = item[key]
            if -1 in types and len(types) > 1:
                fail("Item.json", item, f"{key} is {{-1}} (every blemish) or a list of blemish types")
            for monster_type in types:
                if monster_type != -1 and monster_type not in MONSTER_TYPES:
                    fail("Item.json", item, f"{key}: blemish types are 0-39")

    for index, monster in enumerate(monsters.values()):
        where = f"{paths['Monster.json']} record {index}"
        if monster["SceneID"] not in ROOMS:
            raise AssetError(f"{where}: room {monster['SceneID']} does not exist")
        if monster["Type"] not in MONSTER_TYPES:
            raise AssetError(f"{where}: blemish types are 0-39")
        for tool in monster["ItemType"]:
            if tool not in items:
                raise AssetError(f"{where}: tool {tool} does not exist")
            if items[tool]["scene"] != monster["SceneID"]:
                raise AssetError(f"{where}: tool {tool} belongs to another room")
        if not -1 <= monster["GraphicsBoardMode"] <= 5:
            raise AssetError(f"{where}: board modes are -1-5")
        if monster["GraphicsBoardMode"] != -1 and monster["DefaultPic"] == "NA":
            raise AssetError(f"{where}: a painting blemish needs its picture")
        if monster["AniID"] and monster["AniID"] not in anis:
            raise AssetError(f"{where}: animation {monster['AniID']} does not exist")

    for entry in entries.values():
        if entry["IsDialog"] != -1 and entry["IsDialog"] not in dialogs:
            fail("ItemSubMenu.json", entry, f"dialog {entry['IsDialog']} does not exist")
        if entry["Weight"] > 0 and entry["MissionIcon"] == "NA":
            fail("ItemSubMenu.json", entry, "an entry customers ask for needs its MissionIcon")

    for lucky in luckies.values():
        entry = entries.get(lucky["ItemsubID"])
        if entry is None:
            fail("Lucky.json", lucky, f"sub-menu entry {lucky['ItemsubID']} does not exist")
        if entry["Room"] not in range(0, 4):
            fail("Lucky.json", lucky, "a prize flies to its room in the house: rooms 0-3 only")

    for customer in (0, 1, 2):
        if customer not in pools:
            raise AssetError(f"{paths['RandomData.json']}: the pools of customer {customer} are missing")
    for pool in pools.values():
        for room, key in enumerate(("SpaPool", "MakeupPool", "DressPool")):
            weighted = [id for id in pool[key] if id in entries and entries[id]["Weight"] > 0]
            for id in pool[key]:
                if id not in entries:
                    fail("RandomData.json", pool, f"{key} entry {id} does not exist")
                if entries[id]["Room"] != room:
                    fail("RandomData.json", pool, f"{key} entry {id} belongs to room {entries[id]['Room']}")
            if len(set(weighted)) < 2:
                fail("RandomData.json", pool, f"{key} needs at least two entries of positive weight")
    lucky_pool = pools[0]["LuckyPool"]
    if len(lucky_pool) < 2:
        fail("RandomData.json", pools[0], "the lucky pool needs at least two prizes")
    for id in range(1, len(lucky_pool) + 1):
        if id not in luckies:
            fail("RandomData.json", pools[0], f"the draw takes prizes 1-{len(lucky_pool)}; prize {id} is missing")

    for role in (0, 1, 2):
        if role not in tables["Role.json"]:
            raise AssetError(f"{paths['Role.json']}: role {role} is missing")
    for common in (1, 2, 3, 4):
        if common not in tables["commonData.json"]:
            raise AssetError(f"{paths['commonData.json']}: common number {common} is missing")
    for house in range(174, 181):
        if house not in entries:
            raise AssetError(f"{paths['ItemSubMenu.json']}: house {house} is missing")


def check_all(source_dir):
    """Checks every configuration file in `source_dir`; returns their paths."""
    paths = {name: source_dir / name for name in FILES}
    tables = {}
    for name in FILES:
        if not paths[name].is_file():
            raise AssetError(f"{paths[name]}: the configuration file is missing")
        document = parse(paths[name])
        if name == "messageBox.json":
            check_messages(paths[name], document)
            continue
        records = check_records(paths[name], document, SCHEMAS[name], OPTIONAL.get(name))
        if name == "Monster.json":
            by_id(paths[name], records, key=lambda r: (r["SceneID"], r["Type"], r["ID"]))
            tables[name] = {index: record for index, record in enumerate(records)}
        else:
            tables[name] = by_id(paths[name], records)
    check_references(paths, tables)
    return paths


def build(ctx):
    source_dir = ctx.assets / "Config"
    sources = sorted(source_dir.glob("*.json"))
    outputs = [ctx.res / "Config" / path.name for path in sources]
    fresh, digest = ctx.up_to_date("config", sources + [Path(__file__).resolve()], outputs)
    if fresh:
        print(f"[assets] config: {len(sources)} files up to date", flush=True)
        return
    paths = check_all(source_dir)
    extra = sorted(path.name for path in sources if path.name not in paths)
    if extra:
        raise AssetError(f"{source_dir / extra[0]}: not a configuration file the game reads")
    for path, output in zip(sources, outputs):
        ctx.copy(path, output)
    ctx.mark_built("config", digest)
    print(f"[assets] config: {len(sources)} files checked and copied", flush=True)
