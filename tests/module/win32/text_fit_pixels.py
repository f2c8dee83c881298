#!/usr/bin/env python3
"""Checks the pictures of the native window's text fit (winprobe text-fit) by their pixels:
for each shot-N.png beside its shot-N.txt (the DPI, the client area's place on the
screen, each control's box, the whole text it was given and the tip its tooltip holds),

- the ink of every line stays inside its control's box, clear of the box's edges (a text
  cut by its box leaves ink on the edge), and the band's line inside the band;
- the band draws the same line with as many rows of ink as a message line (no descender
  or accent cut off: "guardar", "¿");
- a line or caption either shows the whole text it was given (its ink spans the width
  the whole text takes in the control's font), or ends with an ellipsis and the
  control's tip holds the whole text (access key marks dropped);
- a button's caption stays inside its focus frame, never clipped on both sides.

Prints one line per control and per failed check; exit status 1 when a check failed.

Usage: text_fit_pixels.py FOLDER
"""

import glob
import os
import re
import subprocess
import sys

failures = []


def fail(what):
    failures.append(what)
    print(f"FAIL {what}")


def unescape(text):
    return re.sub(r"\\u([0-9A-F]{4})", lambda m: chr(int(m.group(1), 16)), text)


def read_report(path):
    report = {"box": {}, "text": {}, "tip": {}, "width": {}}
    for line in open(path, encoding="ascii"):
        line = line.rstrip("\n")
        key, _, rest = line.partition(" ")
        if key in ("dpi",):
            report[key] = int(rest)
        elif key in ("client", "band"):
            report[key] = [int(v) for v in rest.split()]
        elif key == "box":
            name, *values = rest.split()
            report["box"][name] = [int(v) for v in values]
        elif key == "width":
            name, value = rest.split()
            report["width"][name] = int(value)
        elif key in ("text", "tip"):
            name, _, value = rest.partition(" ")
            report[key][name] = unescape(value)
    return report


class Picture:
    """The screenshot as rows of (r, g, b), read through ImageMagick."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True).stdout

    def lightness(self, x, y):
        i = 3 * (y * self.width + x)
        r, g, b = self.data[i], self.data[i + 1], self.data[i + 2]
        return (max(r, g, b) + min(r, g, b)) // 2


def ink(picture, origin, area, is_ink):
    """The (x, y) client pixels of the area (left, top, right, bottom) that are ink."""
    ox, oy = origin
    left, top, right, bottom = area
    return [(x, y) for y in range(top, bottom) for x in range(left, right)
            if is_ink(picture.lightness(ox + x, oy + y))]


def ends_with_ellipsis(points, dpi):
    """The line's last glyph is low dots on its baseline, wider than a full stop: from the
    rightmost ink leftwards, every column's ink lies within a dot's height above the
    baseline, over at least the width of three dots and their gaps."""
    if not points:
        return False
    by_column = {}
    for x, y in points:
        by_column.setdefault(x, []).append(y)
    bottoms = [max(ys) for ys in by_column.values()]
    baseline = max(set(bottoms), key=bottoms.count)  # where most columns' ink ends
    dot = max(1, round(1.5 * dpi / 96))
    right = max(by_column)
    x, last_ink = right, right
    while last_ink - x <= 2 * dot:
        ys = by_column.get(x)
        if ys is not None:
            if min(ys) < baseline - dot or max(ys) > baseline:
                break
            last_ink = x
        x -= 1
    return right - last_ink + 1 >= round(4.5 * dpi / 96)


def without_marks(caption):
    out, i = "", 0
    while i < len(caption):
        if caption[i] == "&" and i + 1 < len(caption):
            i += 1
        out += caption[i]
        i += 1
    return out


def check_whole_or_tipped(shot, name, points, text, dpi, shown, marks):
    """The whole text shown, or an ellipsis with the whole text in the tip."""
    whole = without_marks(text) if marks else text
    tip = shown["tip"].get(name, "")
    if ends_with_ellipsis(points, dpi):
        if whole not in tip.split("\n"):
            fail(f"{shot} {name}: cut with an ellipsis, but the tip reads {tip!r}, "
                 f"not the whole text {whole!r}")
        return "cut, whole text in the tip"
    # Whole: the ink spans the width the whole text takes in the control's font (a word
    # dropped or wrapped away leaves it short).
    xs = [x for x, _ in points]
    spanned, wanted = max(xs) - min(xs) + 1, shown["width"][name]
    # Ink is narrower than the advances by the side bearings of the first and last glyph.
    bearings, slack = round(4 * dpi / 96) + 2, max(1, dpi // 96) + 1
    if not wanted - bearings <= spanned <= wanted + slack:
        fail(f"{shot} {name}: ink spans {spanned} px, the whole text {whole!r} takes {wanted} "
             "px, and no ellipsis")
    return f"whole, {spanned} px of {wanted}"


def check_shot(report_path):
    shot = os.path.basename(report_path)[:-4]
    shown = read_report(report_path)
    picture = Picture(report_path[:-4] + ".png")
    dpi, origin, width = shown["dpi"], shown["client"][:2], shown["client"][2]
    margin = max(1, dpi // 96)
    dark = lambda l: l < 178  # noqa: E731 black text on the form's grey (192)
    light = lambda l: l > 100  # noqa: E731 white text on the band and buttons (80)
    rows = {}
    for name in ("TEXTO1", "TEXTO2", "TEXTO3", "TEXTO4"):
        left, top, right, bottom = shown["box"][name]
        is_ink = light if name == "TEXTO1" else dark
        if name == "TEXTO1":
            band = shown["band"]
            if top < band[1] or bottom > band[3]:
                fail(f"{shot} TEXTO1: its box {shown['box'][name]} leaves the band {band}")
            top, bottom = band[1], band[3]
        # The label's rows from its left edge to the form's right edge: ink past its box
        # or on its edges is a line that did not fit.
        points = ink(picture, origin, (left, top, width, bottom), is_ink)
        if not points:
            fail(f"{shot} {name}: no ink")
            continue
        xs, ys = [x for x, _ in points], [y for _, y in points]
        if max(xs) >= right - margin:
            fail(f"{shot} {name}: ink at x {max(xs)}, on or past the box's right edge {right}")
        if min(ys) <= top or max(ys) >= bottom - 1:
            fail(f"{shot} {name}: ink rows {min(ys)}..{max(ys)} touch the box's rows "
                 f"{top}..{bottom - 1}")
        rows[name] = max(ys) - min(ys) + 1
        state = check_whole_or_tipped(shot, name, points, shown["text"][name], dpi, shown, False)
        print(f"{shot} {name}: ink x {min(xs)}..{max(xs)} of {left}..{right - 1}, "
              f"rows {min(ys)}..{max(ys)}; {state}")
    if shown["text"]["TEXTO1"] == shown["text"]["TEXTO2"] and rows.get("TEXTO1") != rows.get(
            "TEXTO2"):
        fail(f"{shot}: the band draws {rows.get('TEXTO1')} rows of ink for the line a message "
             f"line draws in {rows.get('TEXTO2')}: cut off")
    inset = round(4 * dpi / 96)
    for name in ("BT1", "BT2", "BT3"):
        left, top, right, bottom = shown["box"][name]
        # Inside the focus frame (its dots lie on the frame's own rows and columns).
        inside = (left + inset + 1, top + inset + 1, right - inset - 1, bottom - inset - 1)
        points = ink(picture, origin, inside, light)
        if not points:
            fail(f"{shot} {name}: no caption")
            continue
        xs = [x for x, _ in points]
        if min(xs) <= inside[0] or max(xs) >= inside[2] - 1:
            fail(f"{shot} {name}: caption ink x {min(xs)}..{max(xs)} reaches the focus frame "
                 f"{left + inset}..{right - inset - 1}")
        state = check_whole_or_tipped(shot, name, points, shown["text"][name], dpi, shown, True)
        print(f"{shot} {name}: ink x {min(xs)}..{max(xs)} of {left}..{right - 1}; {state}")
    left, top, right, bottom = shown["box"]["CHECK1"]
    mark = round(20 * dpi / 96)
    points = ink(picture, origin, (left + mark, top, width, bottom), dark)
    if points:
        xs = [x for x, _ in points]
        if max(xs) >= right - margin:
            fail(f"{shot} CHECK1: ink at x {max(xs)}, on or past the box's right edge {right}")
        state = check_whole_or_tipped(shot, "CHECK1", points, shown["text"]["CHECK1"], dpi,
                                      shown, True)
        print(f"{shot} CHECK1: ink x {min(xs)}..{max(xs)} of {left}..{right - 1}; {state}")
    else:
        fail(f"{shot} CHECK1: no caption")


def main():
    reports = sorted(glob.glob(os.path.join(sys.argv[1], "shot-*.txt")))
    if not reports:
        fail(f"no shot-N.txt in {sys.argv[1]}")
    for report in reports:
        check_shot(report)
    print(f"text fit pixels: {len(reports)} pictures, {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
