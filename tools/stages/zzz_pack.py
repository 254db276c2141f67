"""Pack stage: writes the built tree as one zip beside it (<out>.zip, so
build/assets.zip), laid out as an APK's assets folder: every file under res/
as the entry "assets/res/...", stored uncompressed, in name order, with a fixed
date so the same tree gives the same bytes.

The game reads the entries in place through one memory map (`--assets
build/assets.zip`, engine/base/AssetPack): each entry's data starts on a
4-byte boundary (padding in the local header's extra field, as Android's
zipalign does), and nothing is compressed. The file is rewritten only when its
bytes change.
"""
import struct
import zlib
from pathlib import Path

PREFIX = "assets/"
ALIGNMENT = 4
DOS_DATE = (0 << 9) | (1 << 5) | 1  # 1980-01-01, the earliest a zip can say
DOS_TIME = 0
VERSION = 20  # 2.0: plain stored entries


def pack_path(ctx):
    return ctx.out.with_name(ctx.out.name + ".zip")


def tree_files(res):
    return sorted(
        p for p in res.rglob("*")
        if p.is_file() and not any(part.startswith(".") for part in p.relative_to(res).parts)
    )


def zip_bytes(entries):
    """A stored zip of (name, data) pairs, data aligned to ALIGNMENT."""
    out = bytearray()
    directory = bytearray()
    for name, data in entries:
        encoded = name.encode("utf-8")
        if len(data) >= 0xFFFFFFFF or len(out) >= 0xFFFFFFFF:
            raise ValueError(f"{name}: the pack would need zip64")
        crc = zlib.crc32(data) & 0xFFFFFFFF
        offset = len(out)
        padding = (-(offset + 30 + len(encoded))) % ALIGNMENT
        out += struct.pack("<IHHHHHIIIHH", 0x04034B50, VERSION, 0, 0, DOS_TIME, DOS_DATE, crc, len(data),
                           len(data), len(encoded), padding)
        out += encoded + b"\0" * padding + data
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, VERSION, VERSION, 0, 0, DOS_TIME, DOS_DATE,
                                 crc, len(data), len(data), len(encoded), 0, 0, 0, 0, 0, offset)
        directory += encoded
    if len(entries) >= 0xFFFF:
        raise ValueError("the pack would need zip64 (too many entries)")
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(directory), len(out), 0)
    return bytes(out + directory + end)


def build(ctx):
    entries = [(PREFIX + path.relative_to(ctx.out).as_posix(), path.read_bytes()) for path in tree_files(ctx.res)]
    data = zip_bytes(entries)
    target = pack_path(ctx)
    if target.exists() and target.read_bytes() == data:
        return
    temporary = target.with_name(target.name + ".tmp")
    temporary.write_bytes(data)
    temporary.replace(target)
