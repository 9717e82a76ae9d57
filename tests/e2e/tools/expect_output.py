#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares a screenshot of one output with the desktop picture worked out here on its own.

The picture: the desktop colour, the pattern's set cells black, tiled from the layout's origin;
then a wallpaper, tiled from the origin or centred on the output. Each picture pixel covers
CELL x CELL device pixels; the output's top left picture pixel is ORIGIN in the layout.
Prints "match" (exit 0) or how many pixels differ and the first few (exit 1)."""

import argparse
import subprocess
import sys


def rgb_pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path + "[0]"], check=True,
                          capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path + "[0]", "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout
    return width, height, data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("shot")
    parser.add_argument("--cell", type=int, default=1)
    parser.add_argument("--origin", default="0,0")
    parser.add_argument("--colour", default="008080")
    parser.add_argument("--pattern", default="")
    parser.add_argument("--wallpaper")
    parser.add_argument("--tiled", action="store_true")
    args = parser.parse_args()

    width, height, shot = rgb_pixels(args.shot)
    cell = args.cell
    origin_x, origin_y = (int(v) for v in args.origin.split(","))
    colour = bytes.fromhex(args.colour)
    rows = [int(v) for v in args.pattern.replace(",", " ").split()] if args.pattern else []
    area_w, area_h = -(-width // cell), -(-height // cell)

    wallpaper = None
    if args.wallpaper:
        wallpaper = rgb_pixels(args.wallpaper)
    # Centred on the output in picture pixels, as integer halves cut toward zero.
    if wallpaper:
        pw, ph, _ = wallpaper
        left = int((area_w - pw) / 2)
        top = int((area_h - ph) / 2)

    def expected(ux, uy):
        lx, ly = origin_x + ux, origin_y + uy
        if wallpaper:
            pw, ph, data = wallpaper
            if args.tiled:
                wx, wy = lx % pw, ly % ph
            else:
                wx, wy = ux - left, uy - top
            if 0 <= wx < pw and 0 <= wy < ph:
                i = (wy * pw + wx) * 3
                return data[i:i + 3]
        if rows and rows[ly % 8] >> (7 - lx % 8) & 1:
            return b"\0\0\0"
        return colour

    wrong = []
    count = 0
    for y in range(height):
        uy = y // cell
        line = [expected(ux, uy) for ux in range(area_w)]
        for x in range(width):
            i = (y * width + x) * 3
            want = line[x // cell]
            if shot[i:i + 3] != want:
                count += 1
                if len(wrong) < 3:
                    wrong.append(f"({x},{y}) shows {shot[i:i + 3].hex()}, not {want.hex()}")
    if count == 0:
        print("match")
        return 0
    print(f"{count} of {width}x{height} pixels differ: " + "; ".join(wrong))
    return 1


if __name__ == "__main__":
    sys.exit(main())
