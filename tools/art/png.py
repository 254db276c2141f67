"""Reads what the art stage needs from a PNG: its size and the bounds of its visible pixels.

Only 8-bit RGBA, non-interlaced PNGs are read (what rsvg-convert writes). The PNG
filters work per byte with a distance of one pixel, so the alpha channel can be
unfiltered on its own, which keeps this pure-Python reader quick.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data, path):
    if not data.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    pos = len(SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        yield kind, data[pos + 8 : pos + 8 + length]
        pos += 12 + length


def size(path):
    """(width, height) from the IHDR chunk."""
    with open(path, "rb") as file:
        head = file.read(24)
    if not head.startswith(SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def alpha_rows(path):
    """The alpha channel, one bytes object per row (all opaque for RGB)."""
    with open(path, "rb") as file:
        data = file.read()
    header, compressed = None, []
    for kind, body in _chunks(data, path):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: only 8-bit non-interlaced RGB or RGBA is read")
    if colour == 2:
        return width, height, [b"\xff" * width] * height
    raw = zlib.decompress(b"".join(compressed))
    stride = width * 4
    rows, previous = [], bytes(width)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        filtered = raw[start + 1 + 3 : start + 1 + stride : 4]
        if kind == 0:
            row = filtered
        elif kind == 2:
            row = bytes((f + p) & 255 for f, p in zip(filtered, previous))
        else:
            out = bytearray(width)
            left = 0
            for x in range(width):
                up = previous[x]
                if kind == 1:
                    value = filtered[x] + left
                elif kind == 3:
                    value = filtered[x] + ((left + up) >> 1)
                elif kind == 4:
                    value = filtered[x] + _paeth(left, up, previous[x - 1] if x else 0)
                else:
                    raise ValueError(f"{path}: bad filter type {kind} in row {y}")
                left = out[x] = value & 255
            row = bytes(out)
        rows.append(row)
        previous = row
    return width, height, rows


def visible_bounds(path):
    """(x, y, w, h) of the pixels with non-zero alpha, or None for an empty picture."""
    width, _, rows = alpha_rows(path)
    left, right, top, bottom = width, -1, None, None
    for y, row in enumerate(rows):
        stripped = row.lstrip(b"\0")
        if not stripped:
            continue
        if top is None:
            top = y
        bottom = y
        left = min(left, width - len(stripped))
        right = max(right, len(row.rstrip(b"\0")) - 1)
    if top is None:
        return None
    return left, top, right - left + 1, bottom - top + 1
