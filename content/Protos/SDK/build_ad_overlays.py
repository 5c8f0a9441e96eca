#!/usr/bin/env python3
"""Writes what a desktop player sees of an advert: the overlay templates
(Protos/SDK/AdOverlay, AdBanner, DummyBanner) and their pictures under Sprites/ad_*.png.

Run from anywhere: python3 content/Protos/SDK/build_ad_overlays.py
The pictures are drawn here in the game's palette (the orange, blue and green of the
buttons, the dark panels), with no outside tools: a tiny rasteriser and a PNG writer.
"""
import json
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", ".."))
GENERATED_BY = "python3 content/Protos/SDK/build_ad_overlays.py"
SPRITES = os.path.join(CONTENT, "Sprites")

ORANGE = (255, 140, 26)
ORANGE_LIGHT = (255, 178, 92)
BLUE = (38, 132, 230)
BLUE_DARK = (18, 52, 110)
GREEN = (64, 190, 80)
PANEL = (34, 40, 52)
ROAD = (60, 64, 72)
WHITE = (255, 255, 255)
YELLOW = (255, 214, 64)
RED = (220, 60, 50)


# --- raster ----------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, color=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(color if len(color) == 4 else color + (255,)) * (w * h))

    def blend(self, x, y, c, a=1.0):
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        i = (y * self.w + x) * 4
        ca = (c[3] / 255.0 if len(c) == 4 else 1.0) * min(1.0, a)
        for k in range(3):
            self.px[i + k] = int(self.px[i + k] * (1 - ca) + c[k] * ca)
        self.px[i + 3] = int(min(255, self.px[i + 3] + (255 - self.px[i + 3]) * ca))

    def vgradient(self, top, bottom, y0=0, y1=None):
        y1 = self.h if y1 is None else y1
        for y in range(y0, y1):
            t = (y - y0) / max(1, y1 - y0 - 1)
            c = tuple(int(top[k] + (bottom[k] - top[k]) * t) for k in range(3))
            for x in range(self.w):
                self.blend(x, y, c)

    def rounded(self, x0, y0, x1, y1, r, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                dx = max(x0 + r - x - 0.5, 0, x + 0.5 - (x1 - r))
                dy = max(y0 + r - y - 0.5, 0, y + 0.5 - (y1 - r))
                d = math.hypot(dx, dy) - r
                self.blend(x, y, c, 0.5 - d)

    def circle(self, cx, cy, r, c):
        self.rounded(cx - r, cy - r, cx + r, cy + r, r, c)

    def polygon(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            xs = []
            n = len(pts)
            for i in range(n):
                (xa, ya), (xb, yb) = pts[i], pts[(i + 1) % n]
                if (ya <= y + 0.5 < yb) or (yb <= y + 0.5 < ya):
                    xs.append(xa + (y + 0.5 - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(max(0, int(xs[k])), min(self.w, int(xs[k + 1]) + 1)):
                    self.blend(x, y, c)

    def line(self, xa, ya, xb, yb, width, c):
        dx, dy = xb - xa, yb - ya
        length = math.hypot(dx, dy) or 1
        nx, ny = -dy / length * width / 2, dx / length * width / 2
        self.polygon([(xa + nx, ya + ny), (xb + nx, yb + ny), (xb - nx, yb - ny), (xa - nx, ya - ny)], c)

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


def car(cv, x, y, s, body, tilt=0.0):
    """A side-on car, its wheel line at y, `s` pixels long, tilted by `tilt` radians."""
    def rot(px, py):
        return (x + px * math.cos(tilt) - py * math.sin(tilt), y + px * math.sin(tilt) + py * math.cos(tilt))
    cv.polygon([rot(0, -0.18 * s), rot(s, -0.18 * s), rot(s, -0.38 * s), rot(0.02 * s, -0.42 * s)], body)
    cv.polygon([rot(0.22 * s, -0.40 * s), rot(0.72 * s, -0.40 * s), rot(0.62 * s, -0.62 * s), rot(0.32 * s, -0.62 * s)], body)
    cv.polygon([rot(0.30 * s, -0.42 * s), rot(0.48 * s, -0.42 * s), rot(0.48 * s, -0.57 * s), rot(0.35 * s, -0.57 * s)],
               (170, 220, 255))
    cv.polygon([rot(0.52 * s, -0.42 * s), rot(0.67 * s, -0.42 * s), rot(0.60 * s, -0.57 * s), rot(0.52 * s, -0.57 * s)],
               (170, 220, 255))
    for wx in (0.2, 0.8):
        cx, cy = rot(wx * s, -0.16 * s)
        cv.circle(cx, cy, 0.14 * s, (25, 25, 30))
        cv.circle(cx, cy, 0.06 * s, (190, 190, 200))


def coin(cv, x, y, r):
    cv.circle(x, y, r, (200, 140, 20))
    cv.circle(x, y, r * 0.82, YELLOW)
    cv.rounded(x - r * 0.12, y - r * 0.45, x + r * 0.12, y + r * 0.45, r * 0.1, (230, 170, 30))


def video_picture():
    cv = Canvas(960, 540)
    cv.vgradient((255, 120, 40), (120, 60, 150), 0, 330)
    cv.circle(720, 250, 90, (255, 220, 120, 230))
    cv.polygon([(0, 330), (180, 240), (380, 330)], (70, 50, 110))
    cv.polygon([(300, 330), (560, 210), (820, 330)], (90, 60, 130))
    cv.vgradient((70, 80, 60), (40, 46, 36), 330, 540)
    cv.polygon([(380, 330), (580, 330), (960, 540), (0, 540)], ROAD)
    for k in range(6):
        t0, t1 = k / 6.0, k / 6.0 + 0.08
        def at(t):
            return 480 + (480 - 480) * t, 330 + 210 * t
        (xa, ya), (xb, yb) = at(t0), at(t1)
        cv.line(xa, ya, xb, yb, 4 + 14 * t1, (240, 240, 240))
    cv.polygon([(560, 470), (800, 470), (800, 400)], (200, 120, 40))
    car(cv, 600, 300, 230, ORANGE, -0.25)
    for i, (cx, cy) in enumerate([(170, 120), (250, 90), (330, 120)]):
        coin(cv, cx, cy, 34 - 4 * i)
    return cv


def interstitial_picture():
    cv = Canvas(900, 600)
    cv.vgradient((60, 150, 240), BLUE_DARK)
    for i in range(9):
        cv.line(450, 600, i * 112, 0, 40, (255, 255, 255, 18))
    cv.rounded(90, 420, 810, 470, 20, (20, 30, 60, 200))
    car(cv, 240, 430, 420, GREEN)
    for cx, cy, r in [(160, 150, 50), (740, 130, 42), (680, 260, 30)]:
        coin(cv, cx, cy, r)
    return cv


def splash_picture():
    cv = Canvas(960, 540)
    cv.vgradient((24, 30, 44), (60, 24, 24))
    for i in range(14):
        a = i / 14.0 * math.pi * 2
        cv.line(480, 300, 480 + math.cos(a) * 700, 300 + math.sin(a) * 700, 60, (255, 140, 26, 28))
    cv.circle(480, 300, 150, (255, 160, 60, 60))
    car(cv, 330, 360, 300, RED, 0.1)
    cv.polygon([(300, 380), (330, 300), (360, 390), (420, 320), (430, 400)], (255, 210, 70, 200))
    return cv


def banner_picture(colors):
    cv = Canvas(640, 100)
    cv.rounded(0, 0, 640, 100, 18, colors[0])
    cv.rounded(8, 5, 632, 48, 14, colors[1] + (170,))
    car(cv, 30, 86, 120, WHITE)
    coin(cv, 590, 50, 30)
    return cv


def close_button():
    cv = Canvas(96, 96)
    cv.circle(48, 48, 46, (0, 0, 0, 160))
    cv.circle(48, 48, 40, PANEL + (230,))
    cv.line(32, 32, 64, 64, 9, WHITE)
    cv.line(64, 32, 32, 64, 9, WHITE)
    return cv


def pill():
    cv = Canvas(240, 96)
    cv.rounded(0, 0, 240, 96, 48, (0, 0, 0, 150))
    cv.rounded(4, 4, 236, 92, 44, PANEL + (220,))
    return cv


# --- templates -------------------------------------------------------------------------

def rect(amin, amax, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(t, size, color=(1, 1, 1, 1), align="MiddleCenter", loc=False):
    """A label; `loc` adds AutoLocalization (its Chinese text is the table key)."""
    out = [{"type": "Text", "text": t, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False},
           {"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]}]
    if loc:
        out.append({"type": "AutoLocalization"})
    return out


def image(sprite=None, color=(1, 1, 1, 1), raycast=True):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def node(name, comps, children=()):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = list(children)
    return n


def button(name, r, sprite, children=(), back=False, navigable=True):
    """back: Esc and the pad's B click it (closing a video or interstitial, skipping a splash).
    navigable=False: the keys and the pad never move the focus onto it (a banner beside the screen's
    own buttons is for the mouse and the finger only)."""
    btn = {"type": "Button", "transition": "ColorTintAndScale"}
    if back:
        btn["back"] = True
    if not navigable:
        btn["navigable"] = False
    return node(name, [r, image(sprite), btn], children)


def full():
    return rect((0, 0), (1, 1))


def ad_tag(pos, pivot=(0, 1), amin=(0, 1)):
    return node("AdTag", [rect(amin, amin, pivot, pos, (110, 48)), image(None, (0, 0, 0, 0.55), False)],
                [node("Label", [full()] + text("广告", 30, loc=True))])


def overlay_template():
    video = node("Video", [full()], [
        button("Picture", rect((0.5, 0.5), (0.5, 0.5), size=(1600, 900)), "Sprites/ad_video"),
        ad_tag((180, -110)),
        node("Network", [rect((0, 1), (0, 1), (0, 1), (300, -110), (600, 48))] + text("", 34, align="MiddleLeft")),
        node("CountdownBack", [rect((1, 1), (1, 1), (1, 1), (-300, -100), (150, 70)), image("Sprites/ad_pill", raycast=False)]),
        node("Countdown", [rect((1, 1), (1, 1), (1, 1), (-300, -100), (150, 70))] + text("15", 44, (1, 0.85, 0.3, 1))),
        button("Close", rect((1, 1), (1, 1), (1, 1), (-170, -90), (96, 96)), "Sprites/ad_close", back=True),
        button("Download", rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 120), (520, 150)), "Sprites/btn_wide_orange",
               [node("Label", [full()] + text("立即下载", 60, loc=True))]),
    ])
    inter = node("Interstitial", [full()], [
        button("Picture", rect((0.5, 0.5), (0.5, 0.5), size=(1080, 720)), "Sprites/ad_interstitial"),
        ad_tag((-540, 360), (0, 1), (0.5, 0.5)),
        node("Network", [rect((0.5, 0.5), (0.5, 0.5), (1, 0), (520, -350), (600, 48))] + text("", 30, align="MiddleRight")),
        button("Close", rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (560, 380), (96, 96)), "Sprites/ad_close", back=True),
    ])
    splash = node("Splash", [full()], [
        button("Picture", full(), "Sprites/ad_splash"),
        ad_tag((60, -60)),
        node("Network", [rect((0, 0), (0, 0), (0, 0), (60, 40), (700, 48))] + text("", 32, align="MiddleLeft")),
        button("Skip", rect((1, 1), (1, 1), (1, 1), (-60, -60), (240, 96)), "Sprites/ad_pill",
               [node("Label", [full()] + text("跳过", 40))], back=True),
    ])
    root = {"name": "AdOverlay", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 30000},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"}, {"type": "AdOverlayView"}],
        "children": [node("Blocker", [full(), image(None, (0.02, 0.03, 0.06, 0.9))]), video, inter, splash]}
    return {"root": root}


def banner_template():
    strip = node("Strip", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (960, 150)), image(None, (0, 0, 0, 0), False)], [
        button("Picture", full(), "Sprites/ad_banner", navigable=False),
        ad_tag((170, -8)),
        node("Network", [rect((0, 0), (0, 0), (0, 0), (220, 10), (500, 40))] + text("", 28, align="MiddleLeft")),
        button("Close", rect((1, 1), (1, 1), (0.5, 0.5), (-10, -10), (64, 64)), "Sprites/ad_close", navigable=False),
    ])
    root = {"name": "AdBanner", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 29000},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"}, {"type": "AdOverlayView"}],
        "children": [strip]}
    return {"root": root}


def dummy_banner_template():
    root = {"name": "DummyBanner", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 28000},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"}],
        "children": [{"name": "Banner", "components": [
            rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 0), (960, 150)),
            dict(image("Sprites/ad_dummy_0"), id=2),
            {"type": "DummyBanner", "sprites": ["Sprites/ad_dummy_0", "Sprites/ad_dummy_1"], "interval": 5,
             "image": {"ref": 2}, "id": 3},
            {"type": "Button", "transition": "ColorTintAndScale", "navigable": False,
             "onClick": [{"target": {"ref": 3}, "method": "OnClick"}]}]}]}
    return {"root": root}


def demo_scene():
    """The AdDemo scene: the service demo panel and the advert test panel side by side."""
    ids = {"demo": 10, "test": 11, "channel": 12, "rewards": 13}

    def demo_button(name, label, x, y, target, method, sprite="Sprites/btn_wide_blue"):
        return node(name, [rect((0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, y), (420, 130)), image(sprite),
                           {"type": "Button", "transition": "ColorTintAndScale",
                            "onClick": [{"target": {"ref": ids[target]}, "method": method}]}],
                    [node("Label", [full()] + text(label, 46, loc=True))])

    left = [("ShowBanner", "显示横幅", "ShowBanner"), ("HideBanner", "隐藏横幅", "HideBanner"),
            ("Splash", "开屏广告", "ShowSplash"), ("Interstitial", "插屏广告", "ShowInterstitial"),
            ("Reward", "激励视频", "ShowReward")]
    channel = [("Login", "登录", "Login"), ("Certification", "实名认证", "Certification"),
               ("Privacy", "隐私", "Privacy"), ("Jump", "跳转", "Jump")]
    test = [("TestInterstitial", "测试插屏", "ShowInterstitial"), ("TestVideo", "测试视频", "ShowVideo"),
            ("TestSplash", "测试开屏", "ShowSplash"), ("TestReward", "测试激励", "ShowReward")]
    buttons = []
    for i, (n, label, m) in enumerate(left):
        buttons.append(demo_button(n, label, -500, 260 - i * 150, "demo", m, "Sprites/btn_wide_orange"))
    for i, (n, label, m) in enumerate(channel):
        buttons.append(demo_button(n, label, 0, 260 - i * 150, "demo", m))
    for i, (n, label, m) in enumerate(test):
        buttons.append(demo_button(n, label, 500, 260 - i * 150, "test", m, "Sprites/btn_wide_green"))
    panel = node("Panel", [rect((0.5, 0.5), (0.5, 0.5), size=(1640, 980)),
                           dict(image("Sprites/panel", (1, 1, 1, 0.92), False), type="Image")], buttons + [
        node("Channel", [rect((0.5, 1), (0.5, 1), (0.5, 1), (0, -30), (1200, 90)),
                         dict(text("", 60, (1, 0.82, 0.2, 1))[0], id=ids["channel"]), text("", 60)[1]]),
        node("Rewards", [rect((0.5, 0), (0.5, 0), (0.5, 0), (0, 40), (1400, 80)),
                         dict(text("", 44)[0], id=ids["rewards"]), text("", 44)[1]]),
    ])
    canvas = {"name": "Canvas", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 0},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"},
        {"type": "TMSDKDemo", "text": {"ref": ids["channel"]}, "rewardText": {"ref": ids["rewards"]}, "id": ids["demo"]},
        {"type": "ADTestPane", "id": ids["test"]}],
        "children": [node("Background", [full(), image(None, (0.09, 0.11, 0.16, 1), False)]), panel,
                     node("JumpButtons", [rect((1, 0), (1, 0), (1, 0), (-40, 40), (300, 120)),
                                          image(None, (1, 1, 1, 0.2), False), {"type": "SDKJumpButtonManager"}])]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
              "components": [{"type": "Camera", "fieldOfView": 55, "clearFlags": "SolidColor"}]}
    # The shipped manager, so --channel places that channel's bridge here as in any start.
    services = {"template": "Protos/SDK/SDKManager"}
    return {"objects": [camera, services, canvas]}


def main():
    video_picture().save(os.path.join(SPRITES, "ad_video.png"))
    interstitial_picture().save(os.path.join(SPRITES, "ad_interstitial.png"))
    splash_picture().save(os.path.join(SPRITES, "ad_splash.png"))
    banner_picture((ORANGE, ORANGE_LIGHT)).save(os.path.join(SPRITES, "ad_banner.png"))
    banner_picture((BLUE, (110, 180, 250))).save(os.path.join(SPRITES, "ad_dummy_0.png"))
    banner_picture((GREEN, (140, 220, 150))).save(os.path.join(SPRITES, "ad_dummy_1.png"))
    banner_picture(((225, 60, 90), (250, 140, 160))).save(os.path.join(SPRITES, "fake_banner_0.png"))
    banner_picture(((120, 70, 200), (180, 150, 240))).save(os.path.join(SPRITES, "fake_banner_1.png"))
    close_button().save(os.path.join(SPRITES, "ad_close.png"))
    pill().save(os.path.join(SPRITES, "ad_pill.png"))
    for name, tpl in (("AdOverlay", overlay_template()), ("AdBanner", banner_template()),
                      ("DummyBanner", dummy_banner_template())):
        with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
            json.dump({"generatedBy": GENERATED_BY, **tpl}, f, ensure_ascii=False, indent=1)
            f.write("\n")
    with open(os.path.join(CONTENT, "scenes", "AdDemo.json"), "w", encoding="utf-8") as f:
        json.dump({"generatedBy": GENERATED_BY, **demo_scene()}, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
