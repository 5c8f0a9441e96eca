#!/usr/bin/python3
"""Draws the game's application icon (window, desktop menu, software centre) into content/Icons/
as crashline-<size>.png, one file per size desktops ask for.

The picture: a small car flying off a ramp into an impact burst, on the game's dark rounded
panel. Each size is drawn at 8x its size and scaled down, and the smallest sizes drop the thin
details so they stay readable. Run it again after a change; the PNGs are committed.

    python3 scripts/make_icons.py
"""
import os
from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Icons")
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SS = 8  # supersampling

# The game's palette (scripts/make_sprites.py).
PANEL_TOP = (36, 52, 92, 255)
PANEL_BOTTOM = (12, 16, 32, 255)
ACCENT = (255, 140, 30, 255)
GOLD = (255, 200, 40, 255)
RED = (230, 60, 50, 255)
WHITE = (255, 255, 255, 255)
GLASS = (120, 200, 255, 255)
TYRE = (20, 22, 28, 255)
RAMP = (90, 100, 115, 255)


def star(cx, cy, r_out, r_in, points):
    import math
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / points - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def draw(size):
    n = size * SS
    u = n / 64.0  # the picture is laid out on a 64 x 64 grid
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))

    # Rounded panel with a vertical gradient.
    gradient = Image.new("RGBA", (n, n))
    g = ImageDraw.Draw(gradient)
    for y in range(n):
        t = y / max(1, n - 1)
        g.line([(0, y), (n, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(PANEL_TOP, PANEL_BOTTOM)))
    mask = Image.new("L", (n, n), 0)
    margin = 0 if size <= 24 else 2 * u
    ImageDraw.Draw(mask).rounded_rectangle([margin, margin, n - margin, n - margin], radius=12 * u, fill=255)
    img.paste(gradient, (0, 0), mask)
    d = ImageDraw.Draw(img)

    # Impact burst behind the car's nose.
    d.polygon(star(44 * u, 24 * u, 19 * u, 9 * u, 9), fill=GOLD)
    d.polygon(star(44 * u, 24 * u, 11 * u, 5 * u, 9), fill=RED)

    # The ramp it left.
    if size >= 32:
        d.polygon([(4 * u, 56 * u), (26 * u, 56 * u), (26 * u, 46 * u)], fill=RAMP)

    # The car, nose up: body, cabin, window, wheels.
    car = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    c = ImageDraw.Draw(car)
    c.rounded_rectangle([10 * u, 30 * u, 46 * u, 42 * u], radius=4 * u, fill=ACCENT)
    c.polygon([(17 * u, 31 * u), (22 * u, 22 * u), (35 * u, 22 * u), (40 * u, 31 * u)], fill=ACCENT)
    if size >= 24:
        c.polygon([(20 * u, 30 * u), (24 * u, 24.5 * u), (33.5 * u, 24.5 * u), (37 * u, 30 * u)], fill=GLASS)
    for x in (18, 38):
        c.ellipse([(x - 5) * u, 37 * u, (x + 5) * u, 47 * u], fill=TYRE)
        if size >= 32:
            c.ellipse([(x - 2) * u, 40 * u, (x + 2) * u, 44 * u], fill=WHITE)
    car = car.rotate(14, resample=Image.BICUBIC, center=(28 * u, 36 * u))
    img.alpha_composite(car)

    # Speed lines behind it.
    if size >= 48:
        for y, x0 in ((28, 2), (34, 0), (40, 3)):
            d.line([(x0 * u, y * u), ((x0 + 7) * u, (y - 1.5) * u)], fill=WHITE, width=int(1.6 * u))

    return img.resize((size, size), Image.LANCZOS)


def main():
    os.makedirs(OUT, exist_ok=True)
    for size in SIZES:
        path = os.path.join(OUT, "crashline-%d.png" % size)
        draw(size).save(path, optimize=True)
        print("%-24s %6.1f KiB" % (os.path.relpath(path, os.path.join(OUT, "..", "..")), os.path.getsize(path) / 1024))


if __name__ == "__main__":
    main()
