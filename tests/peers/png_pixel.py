#!/usr/bin/python3
"""Pixels of 8-bit RGB or RGBA PNGs.

  png_pixel.py FILE X Y                  the R G B of one pixel
  png_pixel.py FILE X Y W H              a digest of the W x H region from
                                         X Y (equal regions, equal digests)
  png_pixel.py --differ A B X Y W H [DY] how many pixels of the region (X, Y,
                                         W wide, H high) of A differ from B's
                                         region DY lower (default 0)
"""
import hashlib
import struct
import sys
import zlib


def rows(path, last):
    """The RGB bytes of rows 0 to last of the PNG, and its width."""
    data = open(path, "rb").read()
    pos, idat, width, ctype = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, _, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise SystemExit("unsupported PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    prev = bytearray(stride)
    out = []
    for row in range(last + 1):
        f = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xff
            elif f == 2:
                line[i] = (line[i] + b) & 0xff
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xff
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xff
        prev = line
        out.append(bytes(line[x * bpp + k] for x in range(width) for k in range(3)))
    return out, width


def main():
    if sys.argv[1] == "--differ":
        a, b = sys.argv[2], sys.argv[3]
        x, y, w, h = (int(v) for v in sys.argv[4:8])
        dy = int(sys.argv[8]) if len(sys.argv) > 8 else 0
        ra, _ = rows(a, y + h - 1)
        rb, _ = rows(b, y + dy + h - 1)
        print(sum(1 for row in range(y, y + h) for col in range(x, x + w)
                  if ra[row][col * 3:col * 3 + 3] != rb[row + dy][col * 3:col * 3 + 3]))
        return
    path, x, y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    if len(sys.argv) == 6:
        w, h = int(sys.argv[4]), int(sys.argv[5])
        region = hashlib.sha1()
        for line in rows(path, y + h - 1)[0][y:]:
            region.update(line[x * 3:(x + w) * 3])
        print(region.hexdigest())
        return
    last, _ = rows(path, y)
    print(*last[y][x * 3:x * 3 + 3])


main()
