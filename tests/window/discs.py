#!/usr/bin/env python3
"""discs.py PICTURE.png X0 Y0 X1 Y1 [--ignore RRGGBB ...]

Counts the discs in a screenshot of the box view (an 8-bit RGB PNG as winshot
writes it): the 8-connected patches of pixels, within the rectangle X0..X1 x
Y0..Y1 (corners included), whose colour is neither black (the background) nor
one of the ignored colours (the box's edges, texts, marks).  Prints the count
and the patches' sizes.  Status 2 for a picture it cannot read.
"""
import struct
import sys
import zlib


def read_rgb_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG picture")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                raise ValueError("not an 8-bit RGB picture without interlace")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride, rows, prev = 3 * width, [], bytearray(3 * width)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([line[3 * x] << 16 | line[3 * x + 1] << 8 | line[3 * x + 2] for x in range(width)])
        prev = line
    return width, height, rows


def main(argv):
    if len(argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        width, height, rows = read_rgb_png(argv[1])
    except (OSError, ValueError, zlib.error) as e:
        print(f"discs.py: {argv[1]}: {e}", file=sys.stderr)
        return 2
    x0, y0, x1, y1 = (int(v) for v in argv[2:6])
    ignored = {0}
    if len(argv) > 6:
        if argv[6] != "--ignore":
            print(__doc__, file=sys.stderr)
            return 2
        ignored |= {int(v, 16) for v in argv[7:]}
    x1, y1 = min(x1, width - 1), min(y1, height - 1)
    seen, sizes = set(), []
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if (x, y) in seen or rows[y][x] in ignored:
                continue
            stack, size = [(x, y)], 0
            seen.add((x, y))
            while stack:
                px, py = stack.pop()
                size += 1
                for qx in (px - 1, px, px + 1):
                    for qy in (py - 1, py, py + 1):
                        if (x0 <= qx <= x1 and y0 <= qy <= y1 and (qx, qy) not in seen
                                and rows[qy][qx] not in ignored):
                            seen.add((qx, qy))
                            stack.append((qx, qy))
            sizes.append(size)
    print(len(sizes), " ".join(str(s) for s in sorted(sizes)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
