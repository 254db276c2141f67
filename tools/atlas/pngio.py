"""Reads and writes 8-bit RGBA PNGs with the standard library (zlib), for the atlas packer.

Reading takes 8-bit, non-interlaced greyscale, RGB, grey+alpha and RGBA files (what
rsvg-convert and most tools write) and returns straight-alpha RGBA rows. Writing is
deterministic: fixed filter choice, fixed compression level, no time stamps.
"""
import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


class PngError(ValueError):
    pass


class Image:
    """A straight-alpha RGBA picture: `rows[y]` is a bytearray of width * 4 bytes, top row first."""

    def __init__(self, width, height, rows=None):
        self.width, self.height = width, height
        self.rows = rows if rows is not None else [bytearray(width * 4) for _ in range(height)]

    def blit(self, source, x, y):
        """Copies `source` with its top-left corner at (x, y); it must fit."""
        if x < 0 or y < 0 or x + source.width > self.width or y + source.height > self.height:
            raise ValueError("blit outside the image")
        start, end = x * 4, (x + source.width) * 4
        for row_index, row in enumerate(source.rows):
            self.rows[y + row_index][start:end] = row

    def pixel(self, x, y):
        return tuple(self.rows[y][x * 4 : x * 4 + 4])


def _chunks(data, label):
    if not data.startswith(SIGNATURE):
        raise PngError(f"{label}: not a PNG file")
    pos = len(SIGNATURE)
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos : pos + 8])
        body = data[pos + 8 : pos + 8 + length]
        if len(body) != length:
            raise PngError(f"{label}: truncated {kind.decode('latin-1')} chunk")
        yield kind, body
        pos += 12 + length


def read_size(path):
    """(width, height) from the header, without reading the pixels."""
    try:
        with open(path, "rb") as file:
            head = file.read(24)
    except OSError as error:
        raise PngError(f"{path}: cannot read: {error.strerror}") from None
    if not head.startswith(SIGNATURE) or head[12:16] != b"IHDR":
        raise PngError(f"{path}: not a PNG file")
    return struct.unpack(">II", head[16:24])


def _unfilter(kind, line, previous, bpp, label, y):
    """Reverses one row's filter in place; `previous` is the row above (zeros for the first)."""
    n = len(line)
    if kind == 0:
        return line
    if kind == 1:
        for i in range(bpp, n):
            line[i] = (line[i] + line[i - bpp]) & 255
    elif kind == 2:
        for i in range(n):
            line[i] = (line[i] + previous[i]) & 255
    elif kind == 3:
        for i in range(bpp):
            line[i] = (line[i] + (previous[i] >> 1)) & 255
        for i in range(bpp, n):
            line[i] = (line[i] + ((line[i - bpp] + previous[i]) >> 1)) & 255
    elif kind == 4:
        for i in range(bpp):
            line[i] = (line[i] + previous[i]) & 255
        for i in range(bpp, n):
            a, b, c = line[i - bpp], previous[i], previous[i - bpp]
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    else:
        raise PngError(f"{label}: bad filter type {kind} in row {y}")
    return line


def _to_rgba(line, colour, width):
    if colour == 6:
        return line
    out = bytearray(width * 4)
    if colour == 2:
        out[0::4], out[1::4], out[2::4] = line[0::3], line[1::3], line[2::3]
        out[3::4] = b"\xff" * width
    elif colour == 0:
        out[0::4] = out[1::4] = out[2::4] = line
        out[3::4] = b"\xff" * width
    else:
        out[0::4] = out[1::4] = out[2::4] = line[0::2]
        out[3::4] = line[1::2]
    return out


def read(path):
    """The picture at `path` as an Image; a file it cannot read raises PngError naming it."""
    label = str(path)
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise PngError(f"{label}: cannot read: {error.strerror}") from None
    header, compressed = None, []
    for kind, body in _chunks(data, label):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise PngError(f"{label}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise PngError(f"{label}: only 8-bit non-interlaced grey, RGB or RGBA pictures are read")
    try:
        raw = zlib.decompress(b"".join(compressed))
    except zlib.error as error:
        raise PngError(f"{label}: broken image data: {error}") from None
    bpp = CHANNELS[colour]
    stride = width * bpp
    if len(raw) < height * (stride + 1):
        raise PngError(f"{label}: image data too short")
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = _unfilter(raw[start], bytearray(raw[start + 1 : start + 1 + stride]), previous, bpp, label, y)
        rows.append(_to_rgba(line, colour, width))
        previous = line
    return Image(width, height, rows)


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def encode(image):
    """PNG bytes of an RGBA Image. Every row uses the Up filter (rows of a packed page
    repeat the row above in their clear margins), compressed at level 9."""
    stride = image.width * 4
    parts, previous = [], bytes(stride)
    # Byte-wise (a - b) mod 256 of whole rows at once, as big integers: the high bit of
    # every byte is set in `a` and cleared in `b` so that no byte borrows from the next,
    # then each byte's high bit is put right.
    high = int.from_bytes(b"\x80" * stride, "big")
    low = int.from_bytes(b"\x7f" * stride, "big")
    for row in image.rows:
        row = bytes(row)
        if row == previous:
            parts.append(b"\x02" + bytes(stride))
        else:
            a, b = int.from_bytes(row, "big"), int.from_bytes(previous, "big")
            difference = ((a | high) - (b & low)) ^ ((a ^ b ^ high) & high)
            parts.append(b"\x02" + difference.to_bytes(stride, "big"))
        previous = row
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, 6, 0, 0, 0)
    return SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(b"".join(parts), 9)) + _chunk(b"IEND", b"")


def write(image, path):
    with open(path, "wb") as file:
        file.write(encode(image))
