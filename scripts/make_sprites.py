#!/usr/bin/python3
"""Draws the game scene's interface sprites (cups 0-3, buttons, icons) into content/Sprites.

Everything is drawn at 4x and scaled down for smooth edges. One palette for the whole game:
dark translucent panels, bright accents, gold/silver/bronze cups. Run it again after a change;
the PNGs are committed.
"""
import math
import os
from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "Sprites")
SS = 4  # supersampling

GOLD = (255, 200, 40, 255)
SILVER = (205, 215, 225, 255)
BRONZE = (205, 125, 60, 255)
EMPTY = (90, 100, 115, 255)
ACCENT = (255, 140, 30, 255)
GREEN = (50, 190, 90, 255)
RED = (230, 60, 50, 255)
BLUE = (40, 140, 240, 255)
PANEL = (15, 20, 35, 200)
WHITE = (255, 255, 255, 255)
DARK = (0, 0, 0, 120)


def canvas(w, h):
    img = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return img, ImageDraw.Draw(img)


def save(img, name, w, h):
    img.resize((w, h), Image.LANCZOS).save(os.path.join(OUT, name + ".png"))


def s(*v):
    return [x * SS for x in v]


def cup(name, body, stars):
    w = h = 256
    img, d = canvas(w, h)
    d.ellipse(s(28, 40, 228, 180), fill=DARK)
    d.pieslice(s(48, -20, 208, 170), 0, 180, fill=body)
    d.rectangle(s(48, 30, 208, 75), fill=body)
    d.arc(s(14, 40, 84, 120), 90, 270, fill=body, width=12 * SS)
    d.arc(s(172, 40, 242, 120), 270, 90, fill=body, width=12 * SS)
    d.rectangle(s(116, 165, 140, 200), fill=body)
    d.rounded_rectangle(s(72, 198, 184, 232), radius=8 * SS, fill=body)
    shine = tuple(min(255, c + 60) for c in body[:3]) + (255,)
    d.ellipse(s(78, 45, 98, 115), fill=shine)
    for i in range(stars):
        cx = 128 + (i - (stars - 1) / 2) * 34
        d.regular_polygon((cx * SS, 105 * SS, 14 * SS), 5, fill=WHITE)
    save(img, name, w, h)


def button(name, color, w=240, h=240, radius=48):
    img, d = canvas(w, h)
    d.rounded_rectangle(s(4, 10, w - 4, h - 2), radius=radius * SS, fill=DARK)
    d.rounded_rectangle(s(4, 4, w - 4, h - 10), radius=radius * SS, fill=color)
    # The sheen is blended over the face (drawing it directly would replace the face's pixels
    # with a see-through colour).
    sheen = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(sheen).rounded_rectangle(s(14, 12, w - 14, h // 2), radius=(radius - 10) * SS, fill=(255, 255, 255, 60))
    img.alpha_composite(sheen)
    return img, ImageDraw.Draw(img)


def arrow_button(name, color, direction):
    img, d = button(name, color)
    if direction == "left":
        pts = [(70, 120), (160, 60), (160, 180)]
    elif direction == "right":
        pts = [(170, 120), (80, 60), (80, 180)]
    elif direction == "up":
        pts = [(120, 55), (60, 150), (180, 150)]
    else:
        pts = [(120, 165), (60, 80), (180, 80)]
    d.polygon([(x * SS, y * SS) for x, y in pts], fill=WHITE)
    save(img, name, 240, 240)


def pedal(name, color, bars):
    img, d = button(name, color)
    for i in range(bars):
        y = 70 + i * 40
        d.rounded_rectangle(s(70, y, 170, y + 22), radius=8 * SS, fill=WHITE)
    save(img, name, 240, 240)


def icon_button(name, color, draw):
    img, d = button(name, color, 160, 160, 36)
    draw(d)
    save(img, name, 160, 160)


def menu_sprites():
    """The menu and garage: mode cards, level tiles, locks, switches, attribute bars."""
    def card(name, color, draw):
        w, h = 420, 520
        img, d = canvas(w, h)
        d.rounded_rectangle(s(6, 14, w - 6, h - 2), radius=44 * SS, fill=DARK)
        d.rounded_rectangle(s(6, 6, w - 6, h - 14), radius=44 * SS, fill=color)
        shade = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(shade).rounded_rectangle(s(6, h - 170, w - 6, h - 14), radius=44 * SS, fill=(0, 0, 0, 90))
        img.alpha_composite(shade)
        d = ImageDraw.Draw(img)
        draw(d)
        save(img, name, w, h)

    def pts(*xy):
        return [(x * SS, y * SS) for x, y in xy]

    # Challenge: a chequered flag. Free: hills under a sun. Career: a trophy.
    def flag(d):
        d.rectangle(s(120, 70, 132, 330), fill=WHITE)
        for row in range(4):
            for col in range(5):
                c = WHITE if (row + col) % 2 == 0 else (30, 30, 40, 255)
                d.rectangle(s(132 + col * 36, 70 + row * 36, 168 + col * 36, 106 + row * 36), fill=c)
    def hills(d):
        d.ellipse(s(250, 60, 340, 150), fill=GOLD)
        d.polygon(pts((40, 330), (150, 150), (260, 330)), fill=(40, 120, 60, 255))
        d.polygon(pts((160, 330), (270, 180), (380, 330)), fill=(60, 160, 80, 255))
    def trophy(d):
        d.pieslice(s(110, 20, 310, 260), 0, 180, fill=GOLD)
        d.rectangle(s(110, 80, 310, 140), fill=GOLD)
        d.rectangle(s(196, 250, 224, 300), fill=GOLD)
        d.rounded_rectangle(s(140, 296, 280, 336), radius=10 * SS, fill=GOLD)
    card("mode_story", ACCENT, flag)
    card("mode_free", GREEN, hills)
    card("mode_career", BLUE, trophy)
    card("mode_racer", (200, 60, 60, 255), flag)
    card("mode_cargo", (170, 120, 40, 255), lambda d: (d.rectangle(s(90, 150, 330, 300), fill=(120, 80, 30, 255)),
                                                         d.rectangle(s(110, 170, 310, 280), outline=WHITE, width=8 * SS)))
    card("mode_taxi", (230, 190, 30, 255), lambda d: d.rounded_rectangle(s(80, 170, 340, 280), radius=30 * SS, fill=WHITE))
    card("mode_police", (60, 70, 160, 255), lambda d: d.polygon(pts((210, 70), (330, 120), (300, 300), (210, 340), (120, 300), (90, 120)), fill=WHITE))

    # Level tiles: open (bright rim) and locked (grey).
    for name, face in (("tile_open", (30, 60, 110, 235)), ("tile_locked", (45, 48, 58, 235))):
        w, h = 320, 240
        img, d = canvas(w, h)
        d.rounded_rectangle(s(4, 10, w - 4, h - 2), radius=30 * SS, fill=DARK)
        d.rounded_rectangle(s(4, 4, w - 4, h - 10), radius=30 * SS, fill=face)
        rim = ACCENT if name == "tile_open" else EMPTY
        d.rounded_rectangle(s(4, 4, w - 4, h - 10), radius=30 * SS, outline=rim, width=6 * SS)
        if name == "tile_locked":  # a small padlock in the corner
            d.arc(s(30, 18, 60, 48), 180, 360, fill=(150, 155, 165, 255), width=6 * SS)
            d.rounded_rectangle(s(22, 34, 68, 70), radius=7 * SS, fill=(150, 155, 165, 255))
        save(img, name, w, h)
    img, d = canvas(96, 96)
    d.ellipse(s(0, 0, 95, 95), fill=(10, 14, 26, 170))  # readable on light and dark pictures
    d.arc(s(30, 14, 66, 52), 180, 360, fill=WHITE, width=8 * SS)
    d.rounded_rectangle(s(22, 40, 74, 82), radius=9 * SS, fill=WHITE)
    d.ellipse(s(42, 52, 54, 64), fill=(40, 40, 50, 255))
    save(img, "icon_lock", 96, 96)
    img, d = canvas(96, 96)
    d.rounded_rectangle(s(6, 18, 72, 78), radius=12 * SS, fill=WHITE)
    d.polygon(pts((72, 40), (92, 26), (92, 70), (72, 56)), fill=WHITE)
    d.polygon(pts((30, 34), (54, 48), (30, 62)), fill=GREEN)
    save(img, "icon_video", 96, 96)

    def wrench(d):
        d.line(s(48, 112, 104, 56), fill=WHITE, width=20 * SS)
        d.ellipse(s(88, 28, 132, 72), fill=WHITE)
        d.ellipse(s(104, 36, 124, 56), fill=GREEN)
        d.ellipse(s(36, 100, 60, 124), fill=WHITE)
    icon_button("btn_repair", GREEN, wrench)
    icon_button("btn_back", ACCENT, lambda d: (d.polygon(pts((36, 80), (84, 40), (84, 120)), fill=WHITE),
                                              d.rectangle(s(80, 66, 124, 94), fill=WHITE)))
    def gear(d):
        d.ellipse(s(40, 40, 120, 120), fill=WHITE)
        for i in range(8):
            import math
            a = i * math.pi / 4
            cx, cy = 80 + 44 * math.cos(a), 80 + 44 * math.sin(a)
            d.ellipse(s(cx - 12, cy - 12, cx + 12, cy + 12), fill=WHITE)
        d.ellipse(s(64, 64, 96, 96), fill=ACCENT)
    icon_button("btn_settings", ACCENT, gear)
    def key(d, color):
        d.ellipse(s(30, 50, 90, 110), outline=WHITE, width=12 * SS)
        d.rectangle(s(86, 74, 136, 86), fill=WHITE)
        d.rectangle(s(118, 86, 130, 104), fill=WHITE)
        d.ellipse(s(50, 70, 70, 90), fill=color)
    icon_button("btn_engine_off", (80, 90, 105, 255), lambda d: key(d, (80, 90, 105, 255)))
    icon_button("btn_engine_on", GREEN, lambda d: key(d, GREEN))

    # Switch marks and attribute bars.
    for name, on in (("toggle_off", False), ("toggle_on", True)):
        img, d = canvas(200, 100)
        d.rounded_rectangle(s(4, 4, 196, 96), radius=46 * SS, fill=GREEN if on else EMPTY)
        x = 104 if on else 8
        d.ellipse(s(x, 8, x + 88, 92), fill=WHITE)
        save(img, name, 200, 100)
    for name, color in (("bar_off", (60, 66, 80, 255)), ("bar_on", ACCENT)):
        img, d = canvas(48, 64)
        d.rounded_rectangle(s(2, 2, 46, 62), radius=10 * SS, fill=color)
        save(img, name, 48, 64)


FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # the UI font (fonts-wqy-microhei)


def logo(name, text, size, spacing=0):
    """The game's title as a picture: gold letters with a dark rim, leaning forward, with speed
    streaks behind. One per language (logo_cn, logo_en); AutoLocalizationImage picks."""
    w, h = 1200, 220
    font = ImageFont.truetype(FONT, size * SS)
    img, d = canvas(w, h)
    text_img = Image.new("RGBA", img.size, (0, 0, 0, 0))
    td = ImageDraw.Draw(text_img)
    box = td.textbbox((0, 0), text, font=font, stroke_width=7 * SS)
    tw, th = box[2] - box[0] + spacing * SS * (len(text) - 1), box[3] - box[1]
    x, y = (w * SS - tw) // 2 - box[0], (h * SS - th) // 2 - box[1]
    # Speed streaks trailing the first letter, fading out to the left.
    end = (w * SS - tw) // 2 // SS - 24
    for sy, length in ((78, 200), (112, 280), (146, 170)):
        for sx in range(0, min(length, end), 4):
            a = int(210 * (1 - sx / length))
            d.rectangle(s(end - sx - 4, sy, end - sx, sy + 10), fill=(ACCENT[0], ACCENT[1], ACCENT[2], a))
    for ch in text:
        td.text((x, y), ch, font=font, fill=GOLD, stroke_width=7 * SS, stroke_fill=(20, 15, 10, 255))
        x += td.textlength(ch, font=font) + spacing * SS
    # Lean the letters forward (a shear about the middle line).
    shear = 0.18
    text_img = text_img.transform(text_img.size, Image.AFFINE, (1, shear, -shear * h * SS / 2, 0, 1, 0),
                                  resample=Image.BICUBIC)
    img.alpha_composite(text_img)
    save(img, name, w, h)


def main():
    os.makedirs(OUT, exist_ok=True)
    cup("cup_0", EMPTY, 0)
    cup("cup_1", BRONZE, 1)
    cup("cup_2", SILVER, 2)
    cup("cup_3", GOLD, 3)
    arrow_button("btn_left", BLUE, "left")
    arrow_button("btn_right", BLUE, "right")
    pedal("btn_accel", GREEN, 3)
    pedal("btn_brake", RED, 2)
    icon_button("btn_pause", ACCENT, lambda d: (d.rectangle(s(52, 40, 72, 120), fill=WHITE),
                                               d.rectangle(s(88, 40, 108, 120), fill=WHITE)))
    icon_button("btn_home", ACCENT, lambda d: (d.polygon([(x * SS, y * SS) for x, y in [(80, 30), (30, 80), (130, 80)]], fill=WHITE),
                                              d.rectangle(s(48, 78, 112, 128), fill=WHITE)))
    icon_button("btn_replay", ACCENT, lambda d: (d.arc(s(38, 38, 122, 122), 40, 320, fill=WHITE, width=14 * SS),
                                                d.polygon([(x * SS, y * SS) for x, y in [(118, 20), (130, 62), (90, 56)]], fill=WHITE)))
    icon_button("btn_garage", ACCENT, lambda d: (d.rounded_rectangle(s(30, 70, 130, 110), radius=10 * SS, fill=WHITE),
                                                d.polygon([(x * SS, y * SS) for x, y in [(50, 70), (65, 45), (100, 45), (115, 70)]], fill=WHITE),
                                                d.ellipse(s(40, 100, 64, 124), fill=(40, 40, 40, 255)),
                                                d.ellipse(s(96, 100, 120, 124), fill=(40, 40, 40, 255))))
    # Wide buttons: the big start button and the results' row.
    for name, color in (("btn_wide_orange", ACCENT), ("btn_wide_green", GREEN), ("btn_wide_blue", BLUE)):
        img, d = button(name, color, 480, 160, 40)
        save(img, name, 480, 160)
    # Panel backgrounds and small icons.
    img, d = canvas(256, 256)
    d.rounded_rectangle(s(0, 0, 255, 255), radius=40 * SS, fill=PANEL)
    save(img, "panel", 256, 256)
    with open(os.path.join(OUT, "panel.json"), "w") as f:  # nine-sliced where a panel is stretched
        f.write('{"generatedBy": "python3 scripts/make_sprites.py", "border": [40, 40, 40, 40]}\n')
    img, d = canvas(64, 64)
    d.ellipse(s(4, 4, 60, 60), fill=GOLD)
    d.ellipse(s(16, 16, 48, 48), outline=(200, 140, 10, 255), width=5 * SS)
    save(img, "icon_coin", 64, 64)
    img, d = canvas(64, 64)
    d.polygon([(x * SS, y * SS) for x, y in [(32, 4), (60, 24), (32, 60), (4, 24)]], fill=(90, 220, 255, 255))
    save(img, "icon_diamond", 64, 64)
    img, d = canvas(160, 64)
    d.rounded_rectangle(s(0, 0, 159, 63), radius=20 * SS, fill=RED)
    save(img, "badge_new", 160, 64)
    logo("logo_cn", "撞车大赛", 150, spacing=8)
    logo("logo_en", "CRASHLINE", 140, spacing=4)
    img, d = canvas(128, 16)
    d.rounded_rectangle(s(0, 0, 127, 15), radius=6 * SS, fill=RED)
    save(img, "red_line", 128, 16)
    img, d = canvas(512, 48)
    d.rounded_rectangle(s(0, 0, 511, 47), radius=22 * SS, fill=WHITE)
    save(img, "bar_fill", 512, 48)
    shell_sprites()
    menu_sprites()


def shell_sprites():
    """The popups, the consent screen and the boot screen."""
    import json
    # A popup frame: dark translucent face, a bright rim and a lighter top band; nine-sliced.
    img, d = canvas(256, 256)
    d.rounded_rectangle(s(2, 2, 253, 253), radius=44 * SS, fill=(12, 16, 30, 225), outline=(255, 160, 40, 255),
                        width=5 * SS)
    band = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(band).rounded_rectangle(s(10, 10, 245, 70), radius=36 * SS, fill=(255, 255, 255, 28))
    img.alpha_composite(band)
    save(img, "popup_frame", 256, 256)
    with open(os.path.join(OUT, "popup_frame.json"), "w") as f:
        json.dump({"generatedBy": "python3 scripts/make_sprites.py", "border": [64, 64, 64, 64]}, f)
        f.write("\n")
    img, d = button("btn_wide_gray", (95, 105, 125, 255), 480, 160, 40)
    save(img, "btn_wide_gray", 480, 160)
    # The waiting marker: three quarters of a ring with a bright head.
    img, d = canvas(128, 128)
    d.arc(s(12, 12, 116, 116), 0, 270, fill=(255, 255, 255, 90), width=12 * SS)
    d.arc(s(12, 12, 116, 116), 210, 270, fill=ACCENT, width=14 * SS)
    save(img, "spinner", 128, 128)
    # The game's emblem: a shield with a car leaping a ramp through a burst.
    w, h = 512, 512
    img, d = canvas(w, h)
    burst = [(256 + math.cos(a * math.pi / 12) * (230 if a % 2 == 0 else 150),
              250 + math.sin(a * math.pi / 12) * (230 if a % 2 == 0 else 150)) for a in range(24)]
    d.polygon([(x * SS, y * SS) for x, y in burst], fill=(255, 200, 40, 255))
    d.ellipse(s(96, 90, 416, 410), fill=(230, 60, 50, 255), outline=WHITE, width=10 * SS)
    d.polygon([(x * SS, y * SS) for x, y in [(120, 360), (300, 360), (300, 300)]], fill=(40, 40, 50, 255))
    car = [(170, 270), (200, 230), (270, 215), (330, 220), (370, 250), (380, 280), (170, 290)]
    d.polygon([(x * SS, y * SS) for x, y in car], fill=(40, 140, 240, 255), outline=WHITE)
    d.polygon([(x * SS, y * SS) for x, y in [(215, 240), (265, 228), (265, 255), (205, 258)]], fill=(200, 235, 255, 255))
    d.polygon([(x * SS, y * SS) for x, y in [(280, 228), (325, 232), (350, 255), (280, 255)]], fill=(200, 235, 255, 255))
    for cx in (210, 340):
        d.ellipse(s(cx - 24, 266, cx + 24, 314), fill=(30, 30, 30, 255), outline=WHITE, width=4 * SS)
    for x0, y0, x1, y1 in ((120, 200, 160, 215), (110, 235, 150, 245), (125, 265, 155, 272)):
        d.rounded_rectangle(s(x0, y0, x1, y1), radius=4 * SS, fill=WHITE)
    save(img, "logo", w, h)


if __name__ == "__main__":
    main()
