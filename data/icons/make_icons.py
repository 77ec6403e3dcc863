#!/usr/bin/env python3
"""Draws the program's toolbar, menu and tree icons with ImageMagick.

Each icon is drawn on a 128-pixel canvas and scaled to 32 pixels, so the edges come out
smooth. Run it from anywhere; the PNGs land beside this script and are committed.
"""
import math
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF_BI = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-BoldItalic.ttf"

BLUE, DBLUE, GREEN, DGREEN = "#2f6fb5", "#1d4c85", "#3c9a3c", "#226b22"
RED, DRED, ORANGE, YELLOW = "#d24a3c", "#9c2a1f", "#e08a1e", "#f2c94c"
GREY, DGREY, PAPER, LINE = "#8a8f98", "#4a4f57", "#ffffff", "#56606c"
PURPLE, TEAL = "#7a4b9a", "#2a8c8c"


def p(fill, stroke, width, *shapes):
    out = ["-fill", fill, "-stroke", stroke, "-strokewidth", str(width)]
    for s in shapes:
        for one in (s if isinstance(s, list) else [s]):
            out += ["-draw", one]
    return out


def text(t, fill, size, x, y, font=SANS_BOLD):
    return ["-font", font, "-pointsize", str(size), "-fill", fill, "-stroke", "none",
            "-annotate", f"+{x}+{y}", t]


def paper(x0=26, y0=10, x1=102, y1=118):
    return p(PAPER, LINE, 5, f"roundrectangle {x0},{y0} {x1},{y1} 8,8") + \
        p("none", "#b9c2cc", 5, f"line {x0+14},{y0+26} {x1-14},{y0+26}",
          f"line {x0+14},{y0+44} {x1-14},{y0+44}", f"line {x0+14},{y0+62} {x1-24},{y0+62}")


def person(cx=64, cy=40, color=BLUE):
    return p(color, DBLUE, 4, f"circle {cx},{cy} {cx+20},{cy}",
             f"ellipse {cx},{cy+66} 38,36 180,360")


def arrow_left(color, x=0):
    return p(color, DGREEN if color == GREEN else DBLUE, 5,
             f"polygon {18+x},64 {62+x},24 {62+x},46 {108+x},46 {108+x},82 {62+x},82 {62+x},104")


def arrow_right(color):
    return p(color, DGREEN if color == GREEN else DBLUE, 5,
             "polygon 110,64 66,24 66,46 20,46 20,82 66,82 66,104")


def arc(cx, cy, r, a0, a1):
    """An open arc as a polyline; angles in degrees, clockwise from three o'clock."""
    steps = 40
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    # Separate segments: ImageMagick closes a stroked polyline.
    return [f"line {a} {b}" for a, b in zip(pts, pts[1:])]


def lines(xs, widths, color=DGREY):
    out = []
    for i, (x, w) in enumerate(zip(xs, widths)):
        y = 24 + i * 22
        out += p(color, "none", 0, f"rectangle {x},{y} {x+w},{y+10}")
    return out


ICONS = {
    "password": p(YELLOW, "#a07a10", 5, "circle 44,64 70,64") +
    p(YELLOW, "#a07a10", 5, "polygon 66,56 116,56 116,72 106,72 106,86 94,86 94,72 66,72") +
    p("#ffffff", "#a07a10", 4, "circle 40,64 48,64"),
    "find": p("#dbeaf8", DBLUE, 10, "circle 54,54 88,54") +
    p(DGREY, DGREY, 16, "line 80,80 114,114"),
    "exportstudent": paper() + p(GREEN, DGREEN, 4, "polygon 126,96 98,70 98,86 66,86 66,106 98,106 98,122"),
    "exportclass": paper(16, 6, 86, 108) + paper(34, 18, 104, 120) +
    p(GREEN, DGREEN, 4, "polygon 126,98 100,74 100,88 70,88 70,108 100,108 100,122"),
    "printer": p("#dfe3e8", LINE, 5, "roundrectangle 10,48 118,98 8,8") +
    p(PAPER, LINE, 5, "rectangle 34,12 94,48", "rectangle 34,80 94,120") +
    p(GREEN, "none", 0, "circle 100,62 106,62"),
    "print": p("#dfe3e8", LINE, 5, "roundrectangle 10,48 118,98 8,8") +
    p(PAPER, LINE, 5, "rectangle 34,12 94,48", "rectangle 34,80 94,120") +
    p(BLUE, "none", 0, "rectangle 44,92 84,98", "rectangle 44,104 76,110"),
    "pagesetup": paper() + p(BLUE, DBLUE, 6, "line 14,18 14,110", "line 22,124 106,124"),
    "exit": p("#c9a27a", "#6e4c2a", 5, "rectangle 24,10 78,118") +
    p(RED, DRED, 4, "polygon 124,64 94,36 94,52 60,52 60,76 94,76 94,92"),
    "class": p("#6b8e5a", "#3e5a31", 5, "roundrectangle 10,14 118,88 6,6") +
    p("#8a5a2b", "#5a3a1b", 4, "rectangle 58,88 70,120", "rectangle 36,114 92,122") +
    p("#ffffff", "none", 0, "line 24,34 80,34") + p("none", "#ffffff", 4, "line 24,34 80,34", "line 24,52 66,52"),
    "student": person(),
    "prior": arrow_left(BLUE),
    "next": arrow_right(BLUE),
    "first": p(BLUE, DBLUE, 5, "rectangle 14,24 28,104", "polygon 30,64 74,24 74,46 116,46 116,82 74,82 74,104"),
    "last": p(BLUE, DBLUE, 5, "rectangle 100,24 114,104", "polygon 98,64 54,24 54,46 12,46 12,82 54,82 54,104"),
    "switch": p(TEAL, "#1b5e5e", 5, "polygon 14,44 80,44 80,24 116,54 80,84 80,64 14,64") +
    p(ORANGE, "#9a5a0c", 5, "polygon 114,84 48,84 48,64 12,94 48,124 48,104 114,104"),
    "add": person(52, 40) + p(GREEN, DGREEN, 4, "polygon 94,70 108,70 108,88 124,88 124,102 108,102 108,120 94,120 94,102 78,102 78,88 94,88"),
    "delete": person(52, 40) + p(RED, DRED, 4, "rectangle 76,86 124,102"),
    "xsgl": person(42, 38, "#6aa0d8") + person(82, 44, BLUE),
    "addclass": p("#6b8e5a", "#3e5a31", 5, "roundrectangle 6,14 100,84 6,6") +
    p(GREEN, DGREEN, 4, "polygon 92,70 106,70 106,88 124,88 124,102 106,102 106,120 92,120 92,102 74,102 74,88 92,88"),
    "upgrade": p(GREEN, DGREEN, 5, "polygon 64,8 114,60 84,60 84,120 44,120 44,60 14,60"),
    "library": p("#c0504d", "#7a2a28", 4, "rectangle 12,20 38,116") +
    p("#4f81bd", "#2a4f7a", 4, "rectangle 42,12 68,116") +
    p("#9bbb59", "#5a7a2a", 4, "polygon 74,24 98,18 120,110 96,116"),
    "examples": paper() + p(ORANGE, "#9a5a0c", 3, "polygon 88,70 96,88 116,90 100,102 106,122 88,110 70,122 76,102 60,90 80,88"),
    "compact": p("#dfe3e8", LINE, 5, "rectangle 30,30 98,98") +
    p(BLUE, DBLUE, 4, "polygon 64,26 44,4 84,4", "polygon 64,102 44,124 84,124"),
    "backup": p("#e8edf3", LINE, 5, "ellipse 64,28 44,14 0,360", "rectangle 20,28 108,100") +
    p("#e8edf3", LINE, 5, "ellipse 64,100 44,14 0,180") + p("#e8edf3", "none", 0, "rectangle 23,30 105,98") +
    p("none", LINE, 5, "line 20,28 20,100", "line 108,28 108,100") +
    p(GREEN, DGREEN, 4, "polygon 64,92 40,64 56,64 56,40 72,40 72,64 88,64"),
    "restore": p("#e8edf3", LINE, 5, "ellipse 64,28 44,14 0,360", "rectangle 20,28 108,100") +
    p("#e8edf3", LINE, 5, "ellipse 64,100 44,14 0,180") + p("#e8edf3", "none", 0, "rectangle 23,30 105,98") +
    p("none", LINE, 5, "line 20,28 20,100", "line 108,28 108,100") +
    p(ORANGE, "#9a5a0c", 4, "polygon 64,40 40,68 56,68 56,92 72,92 72,68 88,68"),
    "options": p(GREY, DGREY, 5, "circle 64,64 104,64") + p("#ffffff", DGREY, 5, "circle 64,64 80,64") +
    p(GREY, DGREY, 4, "rectangle 56,6 72,26", "rectangle 56,102 72,122", "rectangle 6,56 26,72", "rectangle 102,56 122,72"),
    "backcolor": p("#e05050", "none", 0, "rectangle 10,10 64,64") + p("#50a050", "none", 0, "rectangle 64,10 118,64") +
    p("#5080d0", "none", 0, "rectangle 10,64 64,118") + p("#e0c040", "none", 0, "rectangle 64,64 118,118") +
    p("none", LINE, 5, "rectangle 10,10 118,118"),
    "font": text("A", DBLUE, 96, 16, 104, SERIF_BI) + p(ORANGE, "none", 0, "rectangle 12,112 116,122"),
    "fontcolor": text("A", DGREY, 92, 26, 98) + p(RED, "none", 0, "rectangle 12,104 116,124"),
    "defaults": p("none", ORANGE, 14, arc(64, 72, 42, 180, 405)) +
    p(ORANGE, "#9a5a0c", 3, "polygon 4,60 42,60 22,90") + p(DGREY, "none", 0, "circle 64,72 76,72"),
    "help": p(BLUE, DBLUE, 5, "circle 64,64 116,64") + text("?", "#ffffff", 88, 38, 96),
    "home": p(ORANGE, "#9a5a0c", 5, "polygon 64,10 120,62 104,62 104,118 24,118 24,62 8,62") +
    p("#8a5a2b", "none", 0, "rectangle 54,82 74,118"),
    "about": p(TEAL, "#1b5e5e", 5, "circle 64,64 116,64") + text("i", "#ffffff", 92, 48, 100),
    "save": p(BLUE, DBLUE, 5, "roundrectangle 12,12 116,116 8,8") +
    p("#ffffff", "none", 0, "rectangle 32,16 96,54") + p("#dfe3e8", DBLUE, 4, "rectangle 36,76 92,116") +
    p(DBLUE, "none", 0, "rectangle 74,22 86,48"),
    "refresh": p("none", GREEN, 14, arc(64, 64, 44, 30, 320)) +
    p(GREEN, DGREEN, 3, "polygon 124,56 88,60 112,26"),
    "bold": text("B", "#1a1a1a", 104, 22, 106),
    "italic": text("I", "#1a1a1a", 104, 34, 106, SERIF_BI),
    "underline": text("U", "#1a1a1a", 86, 22, 92) + p("#1a1a1a", "none", 0, "rectangle 18,104 110,116"),
    "subscript": text("x", "#1a1a1a", 80, 10, 80) + text("2", BLUE, 52, 74, 120),
    "superscript": text("x", "#1a1a1a", 80, 10, 110) + text("2", BLUE, 52, 74, 52),
    "spacing1": p(DGREY, "none", 0, "rectangle 44,24 120,34", "rectangle 44,46 120,56", "rectangle 44,68 120,78", "rectangle 44,90 100,100") +
    text("1", BLUE, 72, 0, 96),
    "spacing2": p(DGREY, "none", 0, "rectangle 44,20 120,32", "rectangle 44,58 120,70", "rectangle 44,96 100,108") +
    text("2", BLUE, 72, 0, 96),
    "spacinginc": p(DGREY, "none", 0, "rectangle 52,20 120,32", "rectangle 52,58 120,70", "rectangle 52,96 120,108") +
    p(GREEN, DGREEN, 3, "polygon 24,6 6,30 42,30", "polygon 24,122 6,98 42,98") + p(DGREEN, DGREEN, 6, "line 24,28 24,100"),
    "spacingdec": p(DGREY, "none", 0, "rectangle 52,34 120,44", "rectangle 52,58 120,68", "rectangle 52,82 120,92") +
    p(RED, DRED, 3, "polygon 24,52 6,28 42,28", "polygon 24,76 6,100 42,100") + p(DRED, DRED, 6, "line 24,6 24,28", "line 24,100 24,122"),
    "alignleft": lines([12] * 4, [104, 70, 104, 60]),
    "aligncenter": lines([12, 29, 12, 34], [104, 70, 104, 60]),
    "alignright": lines([12, 46, 12, 56], [104, 70, 104, 60]),
    "cut": p("none", DGREY, 9, "line 38,8 82,84", "line 90,8 46,84") +
    p("none", RED, 9, "circle 36,100 52,100", "circle 92,100 108,100"),
    "copy": paper(10, 6, 76, 96) + paper(50, 32, 118, 122),
    "paste": p("#c9a27a", "#6e4c2a", 5, "roundrectangle 12,18 92,120 6,6") +
    p(GREY, DGREY, 4, "rectangle 34,8 70,28") + paper(52, 48, 120, 124),
    "undo": p("none", BLUE, 14, arc(64, 72, 42, 180, 405)) + p(BLUE, DBLUE, 3, "polygon 2,60 42,60 22,92"),
    "redo": p("none", BLUE, 14, arc(64, 72, 42, 360, 135)) + p(BLUE, DBLUE, 3, "polygon 86,60 126,60 106,92"),
    "addsel": paper(8, 10, 72, 118) + p(GREEN, DGREEN, 4, "polygon 124,64 90,30 90,50 62,50 62,78 90,78 90,98"),
    "compose": paper(10, 8, 86, 120) +
    p(ORANGE, "#9a5a0c", 4, "polygon 62,104 104,30 120,40 78,114") +
    p("#f3d9b1", "#9a5a0c", 4, "polygon 62,104 78,114 60,124"),
    "dropdown": p(DGREY, "none", 0, "polygon 24,44 104,44 64,92"),
    # The class overview: a list of students, each with the length of the comment as a bar.
    "overview": p(PAPER, LINE, 5, "roundrectangle 8,12 120,116 8,8") +
    p(BLUE, "none", 0, "rectangle 20,28 34,40", "rectangle 20,58 34,70", "rectangle 20,88 34,100") +
    p(GREEN, "none", 0, "rectangle 44,28 106,40", "rectangle 44,88 92,100") +
    p(ORANGE, "none", 0, "rectangle 44,58 70,70"),
    # The tree tones: praise, neutral, criticism, and the sentence already chosen.
    "tone0": p("#5cb85c", DGREEN, 6, "circle 64,64 110,64") + p("none", "#ffffff", 12, "polyline 40,66 58,84 90,44"),
    "tone1": p("#5b9bd5", DBLUE, 6, "circle 64,64 110,64") + p("#ffffff", "none", 0, "rectangle 38,56 90,72"),
    "tone2": p("#e0703c", DRED, 6, "circle 64,64 110,64") + p("#ffffff", "none", 0, "rectangle 56,30 72,76", "circle 64,94 72,94"),
    "tone3": p(YELLOW, "#a07a10", 5, "polygon 64,8 80,46 122,48 88,74 100,116 64,92 28,116 40,74 6,48 48,46"),
}


def main():
    for name, ops in ICONS.items():
        out = os.path.join(HERE, name + ".png")
        cmd = ["convert", "-size", "128x128", "xc:none"]
        cmd += ops + ["-resize", "32x32", "-strip", "PNG32:" + out]
        subprocess.run(cmd, check=True)
    with open(os.path.join(HERE, "..", "..", "src", "editor", "editor.qrc"), "w") as qrc:
        qrc.write('<RCC>\n    <qresource prefix="/icons">\n')
        for name in sorted(ICONS):
            qrc.write(f'        <file alias="{name}.png">../../data/icons/{name}.png</file>\n')
        qrc.write("    </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
