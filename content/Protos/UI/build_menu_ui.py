#!/usr/bin/python3
"""Writes the menu canvas (Protos/UI/MenuCanvas.json) and the garage canvas
(Protos/UI/CarRoomCanvas.json). Layout on the 1920 x 1080 reference; touch targets 120 px or more.
Run it again after a change; the JSON files are committed.
"""
import json
import os

from screen_rules import BANNER_CLEAR, BANNER_RIGHT, rect

HERE = os.path.dirname(os.path.abspath(__file__))
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.8, 0.25, 1]
GREY = [0.55, 0.58, 0.62, 1]
PANEL = [0.06, 0.08, 0.14, 0.82]
OUTLINE = {"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]}
HEALTH_ADVICE = ("抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。"
                 "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。")


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def ref(c):
    return {"ref": c["id"]}


class Builder:
    def __init__(self):
        self.ids = Ids()

    def comp(self, c):
        c = dict(c)
        c["id"] = self.ids()
        return c

    def obj(self, name, comps, children=(), active=True, pos=None, rot=None):
        o = {"name": name, "id": self.ids()}
        if pos is not None:
            o["position"] = list(pos)
        if rot is not None:
            o["rotation"] = list(rot)
        o["components"] = [self.comp(c) if "id" not in c else c for c in comps]
        o["children"] = list(children)
        if not active:
            o["active"] = False
        return o

    def text(self, name, text, rt, size=56, color=WHITE, align="MiddleCenter", localize=True, active=True, fit=None):
        label = {"type": "Text", "text": text, "fontSize": size, "alignment": align, "color": color,
                 "raycastTarget": False}
        if fit:
            # Longer translations shrink (down to the size `fit`) instead of losing their last line.
            label.update({"resizeTextForBestFit": True, "resizeTextMinSize": fit, "resizeTextMaxSize": size})
        label = self.comp(label)
        comps = [rt, label, dict(OUTLINE)]
        if localize and text:
            comps.append({"type": "AutoLocalization", "text": ref(label)})
        return self.obj(name, comps, active=active), label

    def image(self, name, sprite, rt, color=WHITE, raycast=False, children=(), active=True, extra=()):
        img = self.comp({"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast})
        return self.obj(name, [rt, img] + list(extra), children, active), img

    def button(self, name, sprite, rt, target, method, children=(), active=True, color=WHITE, extra=()):
        img = self.comp({"type": "Image", "sprite": sprite, "color": color})
        btn = self.comp({"type": "Button", "transition": "ColorTintAndScale",
                         "onClick": [{"target": ref(target), "method": method}] if target else []})
        return self.obj(name, [rt, img, btn] + list(extra), children, active), img

    def sound_manager(self):
        src = self.comp({"type": "AudioSource", "playOnAwake": False})
        bgm = self.comp({"type": "AudioSource", "clip": "Sounds/music_menu", "loop": True, "playOnAwake": False,
                         "volume": 0.6})
        sm = self.comp({"type": "SoundManager", "audioSource": ref(src), "BGM": ref(bgm), "Button": "Sounds/button",
                        "unlockCar": "Sounds/car_unlocked", "cupBar": "Sounds/cup_bar", "cupFinal": "Sounds/cup_final",
                        "checkPoint": "Sounds/checkpoint"})
        return self.obj("SoundManager", [src, bgm, sm])

    def canvas_obj(self, name, comps, children, order=5):
        return self.obj(name, [
            {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"}] + comps, children)

    def canvas_root(self, name, comps, children, order=5):
        return {"root": self.canvas_obj(name, comps, children, order)}


def mark_back(obj):
    """Esc and the pad's B click this button (the screen's way back)."""
    for c in obj["components"]:
        if c["type"] == "Button":
            c["back"] = True
    return obj


def write(name, data):
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"generatedBy": "python3 content/Protos/UI/build_menu_ui.py", **data}, f, ensure_ascii=False,
                  indent=1)
        f.write("\n")


# ---- menu -----------------------------------------------------------------------------------

def mode_card(b, name, sprite, label, pos, target, method, size=(420, 520), lock_type=None, new_mark=False):
    children = []
    cap, _ = b.text("Label", label, rect((0.5, 0), (0, 24), (size[0] - 20, 110), (0.5, 0)), size=60)
    children.append(cap)
    extra = []
    marks = {}
    if lock_type is not None or new_mark:
        lock, lock_img = b.image("Lock", "Sprites/icon_lock", rect((0.5, 0.5), (0, 40), (120, 120)))
        badge_label, _ = b.text("Label", "新", rect(stretch=True), size=40)
        badge, badge_img = b.image("New", "Sprites/badge_new", rect((1, 1), (-16, -16), (140, 60), (1, 1)),
                                   children=[badge_label])
        if lock_type is not None:
            children.append(lock)
            marks = {"lock": lock_img, "new": badge_img}
            extra.append({"type": "ModelLockPane", "unlockType": lock_type, "lockMark": ref(lock_img),
                          "newMark": ref(badge_img)})
        children.append(badge)
        marks["badge"] = badge
    o, _ = b.button(name, sprite, rect((0.5, 0.5), pos, size), target, method, children, extra=extra)
    return o, marks


def tile_template(b, story, page_comp, cup_sprite="Sprites/cup_0"):
    unit_type = "StoryLevelSelectUnit" if story else "TimeLevelSelectUnit"
    unit = b.comp({"type": unit_type})
    skip = b.comp({"type": "StoryLevelVideoButton", ("storyModelPanel" if story else "TimeModelPanel"): ref(page_comp)})
    # Career tiles keep their number when locked: it starts right of the padlock that the locked
    # tile picture draws in its top-left corner (x 22-68 of 320).
    # Top to bottom on the 240 high tile: the number (172-228), the name in up to two lines
    # (90-172), the cup in the bottom-right corner (12-84).
    level, level_label = b.text("LevelText", "#1", rect((0, 1), (22 if story else 78, -12), (160, 56), (0, 1)),
                                size=42, color=GOLD,
                                align="MiddleLeft", localize=False)
    second, second_label = b.text("NameText" if story else "TimeText", "", rect((0.5, 0.5), (0, 11), (290, 82)),
                                  size=40 if story else 46, localize=False, fit=22)
    cup, cup_img = b.image("Cup", cup_sprite, rect((1, 0), (-14, 12), (72, 72), (1, 0)))
    vlabel, _ = b.text("Label", "跳过", rect((0.5, 0.5), (30, 0), (120, 60)), size=36)
    vicon, _ = b.image("Icon", "Sprites/icon_video", rect((0.5, 0.5), (-50, 0), (60, 60)))
    video, _ = b.button("VideoButton", "Sprites/btn_wide_green", rect((0.5, 0), (0, 14), (210, 80), (0.5, 0)),
                        skip, "VideoButton", [vicon, vlabel], active=False, extra=[skip])
    back = b.comp({"type": "Image", "sprite": "Sprites/tile_open", "color": WHITE})
    btn = b.comp({"type": "Button", "transition": "ColorTintAndScale", "onClick": [{"target": ref(unit),
                                                                                    "method": "TouchButton"}]})
    unit.update({"levelText": ref(level_label), "backImage": ref(back), "cupImage": ref(cup_img),
                 "videoButton": {"ref": video["id"]}, "backSprites": ["Sprites/tile_locked", "Sprites/tile_open"]})
    unit["nameText" if story else "timeText"] = ref(second_label)
    return b.obj("LevelTile", [rect((0.5, 0.5), (0, 0), (320, 240)), back, btn, unit], [level, second, cup, video],
                 active=False)


def level_page(b, name, story, special=None, active=False):
    page_comp = b.comp({"type": "StoryModelPanel" if story else "TimeModelPanel"})
    tile = tile_template(b, story, page_comp)
    grid = b.comp({"type": "GridLayoutGroup", "cellSize": [320, 240], "spacing": [40, 40],
                   "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "UpperCenter"})
    content_rt = b.comp(rect((0.5, 1), (0, 0), (1040, 240), (0.5, 1)))
    content = b.obj("Grid", [content_rt, grid])
    # From above the banner strip up to the top bar.
    top = 880
    viewport_rt = b.comp(rect((0.5, 0), (0, BANNER_CLEAR), (1100, top - BANNER_CLEAR), (0.5, 0)))
    scroll = b.comp({"type": "ScrollRect", "content": ref(content_rt), "viewport": ref(viewport_rt),
                     "horizontal": False, "vertical": True, "movementType": "Clamped", "scrollSensitivity": 60})
    viewport = b.obj("Viewport", [viewport_rt, {"type": "Image", "color": [0, 0, 0, 0.01]}, {"type": "RectMask2D"},
                                  scroll], [content])
    page_comp.update({"unitClone": {"ref": tile["id"]}, "grid": ref(grid), "gridRect": ref(content_rt),
                      "otherUnit": []})
    if special:
        page_comp["specialMode"] = special
    return b.obj(name, [rect(stretch=True), page_comp], [viewport, tile], active=active), page_comp


def set_row(b, label, set_type, y, x=0, width=1000):
    unit = b.comp({"type": "SetUnit", "setType": set_type, "markSprites": ["Sprites/toggle_off", "Sprites/toggle_on"]})
    cap, _ = b.text("Label", label, rect((0, 0.5), (60, 0), (400, 110), (0, 0.5)), size=58, align="MiddleLeft",
                    fit=36)
    off, off_label = b.text("Off", "关", rect((1, 0.5), (-300, 0), (120, 100), (1, 0.5)), size=50, color=GREY)
    on, on_label = b.text("On", "开", rect((1, 0.5), (-300, 0), (120, 100), (1, 0.5)), size=50, color=GOLD)
    mark, mark_img = b.button("Switch", "Sprites/toggle_off", rect((1, 0.5), (-60, 0), (220, 110), (1, 0.5)),
                              unit, "SetButton")
    unit.update({"mark": ref(mark_img), "openTexts": [ref(off_label), ref(on_label)]})
    bg = b.comp({"type": "Image", "sprite": "Sprites/panel", "imageType": "Sliced", "color": [1, 1, 1, 0.6]})
    return b.obj(label, [rect((0.5, 0.5), (x, y), (width, 112)), bg, unit], [cap, off, on, mark])


def value_row(b, name, label, comp_type, method, y, x=0, width=1000):
    """A caption and a button naming the value now (the language, the window size); a press changes it."""
    switch = b.comp({"type": comp_type})
    cap, _ = b.text("Label", label, rect((0, 0.5), (60, 0), (400, 110), (0, 0.5)), size=58, align="MiddleLeft",
                    fit=36)
    value, value_label = b.text("Value", "", rect(stretch=True), size=50, color=GOLD, localize=False)
    button, _ = b.button(name, "Sprites/btn_wide_blue", rect((1, 0.5), (-60, 0), (300, 110), (1, 0.5)),
                         switch, method, [value], extra=[switch])
    switch["valueText"] = ref(value_label)
    bg = b.comp({"type": "Image", "sprite": "Sprites/panel", "imageType": "Sliced", "color": [1, 1, 1, 0.6]})
    return b.obj(label, [rect((0.5, 0.5), (x, y), (width, 112)), bg], [cap, button])


def language_row(b, y, x=0, width=1000):
    """Chinese or English: the button names the current language in that language."""
    return value_row(b, "LanguageButton", "语言", "LanguageButton", "SwitchLanguage", y, x, width)


PAD_HINT = "手柄：右扳机加速，左扳机刹车，左摇杆或方向键转向，开始键暂停，Y 键修车"
ACTIONS = (("Accelerate", "加速"), ("Brake", "刹车/倒车"), ("SteerLeft", "左转"), ("SteerRight", "右转"),
           ("Pause", "暂停游戏"), ("Repair", "修车"))


def controls_pane(b, panel_comp):
    """The controls pane over the settings page (and the top bar): each action's two keys."""
    rows = []
    for i, (action, label) in enumerate(ACTIONS):
        y = 310 - 92 * i
        cap, _ = b.text("Label", label, rect((0.5, 0.5), (-330, 0), (480, 80)), size=50, align="MiddleLeft", fit=30)
        keys = []
        for slot in (0, 1):
            bind = b.comp({"type": "KeyBindButton", "action": action, "slot": slot})
            value, value_label = b.text("Value", "", rect(stretch=True), size=46, localize=False)
            key, _ = b.button("Key%d" % slot, "Sprites/btn_wide_blue",
                              rect((0.5, 0.5), (130 + 300 * slot, 0), (260, 80)), bind, "Listen", [value], extra=[bind])
            bind["valueText"] = ref(value_label)
            keys.append(key)
        rows.append(b.obj(action, [rect((0.5, 0.5), (0, y), (1300, 84))], [cap] + keys))
    title, _ = b.text("Title", "按键设置", rect((0.5, 0.5), (0, 400), (900, 90)), size=64, color=GOLD)
    hint, _ = b.text("PadHint", PAD_HINT, rect((0.5, 0.5), (0, -222), (1300, 50)), size=34, fit=22,
                     color=[0.85, 0.87, 0.92, 1])
    reset_cap, _ = b.text("Text", "恢复默认", rect(stretch=True), size=46)
    reset, _ = b.button("ResetButton", "Sprites/btn_wide_orange", rect((0.5, 0.5), (-250, -300), (380, 90)),
                        panel_comp, "ResetKeys", [reset_cap])
    close_cap, _ = b.text("Text", "关闭", rect(stretch=True), size=46)
    close, _ = b.button("CloseButton", "Sprites/btn_wide_blue", rect((0.5, 0.5), (250, -300), (380, 90)),
                        panel_comp, "Hide", [close_cap])
    mark_back(close)
    # Solid, so the settings rows underneath do not show through the key buttons.
    frame = b.obj("Frame", [rect((0.5, 0.5), (0, 50), (1400, 820)), {"type": "Image", "color": [0.07, 0.09, 0.15, 1]}],
                  [title] + rows + [hint, reset, close])
    # Its own canvas above the top bar, so the top bar's back button is out of reach while it is up.
    shade = b.comp({"type": "Image", "color": [0, 0, 0, 0.7]})
    return b.obj("ControlsPane", [rect(stretch=True), {"type": "Canvas", "overrideSorting": True, "sortingOrder": 20},
                                  {"type": "GraphicRaycaster"}, shade], [frame], active=False)


def menu():
    b = Builder()
    canvas = b.comp({"type": "MenuCanvas", "cupSprites": ["Sprites/cup_0", "Sprites/cup_1", "Sprites/cup_2",
                                                          "Sprites/cup_3"]})
    backdrop = b.obj("Backdrop", [rect(stretch=True), {"type": "Image", "color": [0.03, 0.05, 0.1, 0.55],
                                                       "raycastTarget": False}])

    # First page: the three modes.
    model = b.comp({"type": "ModelPanel"})
    story_card, _ = mode_card(b, "StoryButton", "Sprites/mode_story", "挑战模式", (-480, -40), model, "StoryModelButton")
    free_card, _ = mode_card(b, "FreeButton", "Sprites/mode_free", "自由模式", (0, -40), model, "FreeModelButton",
                             lock_type="FreeModelNeedLevelPassed")
    career_card, career_marks = mode_card(b, "CareerButton", "Sprites/mode_career", "生涯模式", (480, -40), model,
                                          "CareerModelButton", new_mark=True)
    model["careerNewMark"] = {"ref": career_marks["badge"]["id"]}
    # The title picture in the player's language, and the health-gaming advice Chinese players get.
    logo, _ = b.image("Logo", "Sprites/logo_cn", rect((0.5, 1), (0, -166), (800, 147), (0.5, 1)),
                      extra=[{"type": "AutoLocalizationImage", "cnSprite": "Sprites/logo_cn",
                              "enSprite": "Sprites/logo_en"}])
    # Above the advert banner strip (the bottom 150), below the mode cards (from 240 up).
    advice, _ = b.text("HealthAdvice", HEALTH_ADVICE, rect((0.5, 0), (0, 170), (1800, 40), (0.5, 0)), size=26,
                       color=[0.78, 0.8, 0.86, 1], localize=False)
    advice["components"].append({"type": "EnglishHide"})
    model_page = b.obj("ModelPanel", [rect(stretch=True), model],
                       [logo, story_card, free_card, career_card, advice, fake_banner(b)])

    # Career page: racer, cargo and the two that are still to come.
    career = b.comp({"type": "CareerPanel"})
    size = (380, 470)
    racer, _ = mode_card(b, "RacerButton", "Sprites/mode_racer", "赛车手", (-690, -40), career, "SelectRacer", size,
                         lock_type="TimeModelNeedCarCount")
    cargo, _ = mode_card(b, "CargoButton", "Sprites/mode_cargo", "拉货司机", (-230, -40), career, "SelectCargo", size,
                         lock_type="TransportationModelNeedTransportationCarCount")
    taxi, _ = mode_card(b, "TaxiButton", "Sprites/mode_taxi", "出租车司机", (230, -40), career, "SelectTaxi", size)
    police, _ = mode_card(b, "PoliceButton", "Sprites/mode_police", "警察", (690, -40), career, "SelectPolice", size)
    for card in (taxi, police):
        lock, _ = b.image("Lock", "Sprites/icon_lock", rect((0.5, 0.5), (0, 40), (120, 120)))
        card["children"].append(lock)
        card["children"] = [c for c in card["children"] if c["name"] != "New"]
    career_page = b.obj("CareerPanel", [rect(stretch=True), career], [racer, cargo, taxi, police], active=False)

    story_page, story_comp = level_page(b, "StoryModelPanel", True)
    time_page, time_comp = level_page(b, "TimeModelPanel", False, "Time")
    cargo_page, cargo_comp = level_page(b, "TransportationModelPanel", False, "Transportation")

    setp = b.comp({"type": "SetPanel"})
    # Two columns of rows between the top bar and the button row: the game's on the left, the
    # window's and the controls on the right.
    left, right, width = -470, 470, 880
    controls = b.comp({"type": "ControlsPanel"})
    pane = controls_pane(b, controls)
    controls["pane"] = {"ref": pane["id"]}
    controls_cap, _ = b.text("Text", "按键设置", rect(stretch=True), size=52)
    controls_btn, _ = b.button("ControlsButton", "Sprites/btn_wide_blue", rect((0.5, 0.5), (right, -50), (width, 112)),
                               controls, "Show", [controls_cap], extra=[controls])
    rows = [language_row(b, 310, left, width), set_row(b, "阴影", "Shadow", 190, left, width),
            set_row(b, "画面特效", "CameraEffect", 70, left, width), set_row(b, "音乐", "Music", -50, left, width),
            set_row(b, "音效", "Sound", -170, left, width),
            set_row(b, "全屏", "FullScreen", 310, right, width),
            value_row(b, "WindowSizeButton", "窗口大小", "WindowSizeButton", "NextSize", 190, right, width),
            set_row(b, "垂直同步", "VSync", 70, right, width), controls_btn]
    button_y = BANNER_CLEAR + 5 + 55 - 540
    # One row of buttons below the switches: the store rating (shown only when the switch record
    # turns it on outside review mode), the support mail, and quitting (iOS apps have no quit button).
    rate = b.comp({"type": "RateButton"})
    rate_cap, _ = b.text("Text", "给个好评", rect(stretch=True), size=46)
    rate_btn, _ = b.button("RateButton", "Sprites/btn_wide_orange", rect((0.5, 0.5), (-430, button_y), (380, 110)), rate,
                           "ToRate", [rate_cap], extra=(rate,))
    mail = b.comp({"type": "FeedBackButton"})
    mail_cap, _ = b.text("Text", "联系客服", rect(stretch=True), size=46)
    mail_btn, _ = b.button("FeedBackButton", "Sprites/btn_wide_blue", rect((0.5, 0.5), (0, button_y), (380, 110)), mail,
                           "TouchButton", [mail_cap], extra=(mail,))
    exit_btn = b.comp({"type": "ExitGameButton"})
    quit_label, _ = b.text("Label", "退出游戏", rect(stretch=True), size=46)
    quit_btn, _ = b.button("QuitButton", "Sprites/btn_wide_blue", rect((0.5, 0.5), (430, button_y), (380, 110)), exit_btn,
                           "ShowExitPanel", [quit_label], extra=[exit_btn, {"type": "SystemHide", "iosHide": True}])
    set_page = b.obj("SetPanel", [rect(stretch=True), setp], rows + [rate_btn, mail_btn, quit_btn, pane],
                     active=False)

    # Top bar: back, title, balances, garage and settings.
    top = b.comp({"type": "TopPanel"})
    top_back = b.comp({"type": "Image", "color": [0.05, 0.07, 0.13, 0.85], "raycastTarget": False})
    back, _ = b.button("BackButton", "Sprites/btn_back", rect((0, 0.5), (30, 0), (130, 130), (0, 0.5)), top,
                       "BackButton")
    mark_back(back)
    # Left to right on the 1920 reference: back 30-160, title 180-740, coins 760-1080, video
    # 1090-1290, diamonds 1310-1590, garage 1600-1730, settings 1760-1890.
    title, title_label = b.text("Title", "", rect((0, 0.5), (180, 0), (560, 120), (0, 0.5)), size=76, color=GOLD,
                                localize=False, fit=44)
    coin_label = b.comp({"type": "Text", "text": "0", "fontSize": 54, "alignment": "MiddleLeft", "color": WHITE,
                         "raycastTarget": False})
    coin_text = b.obj("Coins", [rect((0, 0.5), (80, 0), (240, 90), (0, 0.5)), coin_label, dict(OUTLINE),
                                {"type": "CoinText", "text": ref(coin_label)}])
    coin_icon, _ = b.image("Icon", "Sprites/icon_coin", rect((0, 0.5), (0, 0), (70, 70), (0, 0.5)))
    coins = b.obj("CoinBox", [rect((1, 0.5), (-1160, 0), (320, 90), (0, 0.5))], [coin_icon, coin_text])
    dia_label = b.comp({"type": "Text", "text": "0", "fontSize": 54, "alignment": "MiddleLeft", "color": WHITE,
                        "raycastTarget": False})
    dia_text = b.obj("Diamonds", [rect((0, 0.5), (80, 0), (200, 90), (0, 0.5)), dia_label, dict(OUTLINE),
                                  {"type": "DiamondText", "text": ref(dia_label)}])
    dia_icon, _ = b.image("Icon", "Sprites/icon_diamond", rect((0, 0.5), (0, 0), (70, 70), (0, 0.5)))
    diamonds = b.obj("DiamondBox", [rect((1, 0.5), (-610, 0), (280, 90), (0, 0.5))], [dia_icon, dia_text])
    top_coin = b.comp({"type": "TopCoinVideoButton"})
    tc_icon, _ = b.image("Icon", "Sprites/icon_video", rect((0, 0.5), (14, 0), (64, 64), (0, 0.5)))
    tc_label, _ = b.text("Label", "+200", rect((1, 0.5), (-10, 0), (110, 70), (1, 0.5)), size=40, localize=False)
    coin_video, _ = b.button("CoinVideoButton", "Sprites/btn_wide_green", rect((1, 0.5), (-630, 0), (200, 90), (1, 0.5)),
                             top_coin, "VideoButton", [tc_icon, tc_label], extra=[top_coin])
    garage, _ = b.button("CarRoomButton", "Sprites/btn_garage", rect((1, 0.5), (-190, 0), (130, 130), (1, 0.5)), top,
                         "CarRoomButton")
    settings, _ = b.button("SetButton", "Sprites/btn_settings", rect((1, 0.5), (-30, 0), (130, 130), (1, 0.5)), top,
                           "SetButton")
    top.update({"backButton": {"ref": back["id"]}, "carRoomButton": {"ref": garage["id"]},
                "setButton": {"ref": settings["id"]}, "topText": ref(title_label), "topBack": ref(top_back)})
    top_bar = b.obj("TopPanel", [rect((0.5, 1), (0, 0), (1920, 160), (0.5, 1)), top_back, top],
                    [back, title, coins, coin_video, diamonds, garage, settings])

    canvas.update({"modelPanel": ref(model), "careerPanel": ref(career), "storyModelPanel": ref(story_comp),
                   "timeModelPanel": ref(time_comp), "transportationModelPanel": ref(cargo_comp),
                   "setPanel": ref(setp), "topPanel": ref(top)})
    write("MenuCanvas", b.canvas_root("MenuCanvas", [canvas, {"type": "TMADBannerShow"}], [
        backdrop, model_page, career_page, story_page, time_page, cargo_page, set_page, top_bar, b.sound_manager()]))


def fake_banner(b):
    """The review-mode placeholder banner under the mode cards, above the health advice."""
    img = b.comp({"type": "Image", "sprite": "Sprites/fake_banner_1", "color": WHITE, "raycastTarget": True})
    fake = b.comp({"type": "FakeBanner", "spriteList": ["Sprites/fake_banner_0", "Sprites/fake_banner_1"],
                   "image": ref(img)})
    # Like the advert strip it stands for, it is for the mouse and the finger: the keys skip it.
    btn = b.comp({"type": "Button", "transition": "ColorTintAndScale", "navigable": False,
                  "onClick": [{"target": ref(fake), "method": "TouchBanner"}]})
    return b.obj("FakeBanner", [rect((0.5, 0), (0, 52), (960, 150), (0.5, 0)), img, fake, btn])


# ---- garage ---------------------------------------------------------------------------------

def bar_row(b, label, y):
    unit = b.comp({"type": "AttributePaneUnit", "barSprites": ["Sprites/bar_off", "Sprites/bar_on"]})
    cap, _ = b.text("Label", label, rect((0, 0.5), (20, 0), (200, 70), (0, 0.5)), size=42, align="MiddleLeft")
    bars = []
    imgs = []
    for i in range(5):
        o, img = b.image("Bar%d" % i, "Sprites/bar_off", rect((0, 0.5), (230 + i * 56, 0), (44, 58), (0, 0.5)))
        bars.append(o)
        imgs.append(img)
    unit["bars"] = [ref(i) for i in imgs]
    return b.obj(label, [rect((0, 1), (0, y), (520, 80), (0, 1)), unit], [cap] + bars), unit


def garage():
    b = Builder()
    panel = b.comp({"type": "CarShowPanel", "engineSprites": ["Sprites/btn_engine_off", "Sprites/btn_engine_on"],
                    "coinSprite": "Sprites/icon_coin", "diamondSprite": "Sprites/icon_diamond"})
    room = b.comp({"type": "CarRoomCanvas", "carShowPanel": ref(panel)})

    name, name_label = b.text("CarName", "", rect((0.5, 1), (0, -40), (1000, 130), (0.5, 1)), size=90, color=GOLD,
                              localize=False)
    # Under the car's name, off the car itself.
    lock, lock_label = b.text("LockText", "", rect((0.5, 1), (0, -172), (1000, 80), (0.5, 1)), size=50,
                              localize=False, active=False)

    # Attribute bars on the left.
    # Clear of the panel's rim: a two-line English title needs the room.
    special, special_label = b.text("Special", "", rect((0, 1), (20, -12), (520, 80), (0, 1)), size=46, color=GOLD,
                                    align="MiddleLeft", localize=False, fit=24)
    rows = [bar_row(b, t, -100 - i * 90) for i, t in enumerate(("速度", "动力", "操控", "重量"))]
    attr = b.comp({"type": "AttributePane", "specialText": ref(special_label), "unitList": [ref(u) for _, u in rows]})
    attr_bg = b.comp({"type": "Image", "sprite": "Sprites/panel", "imageType": "Sliced", "color": [1, 1, 1, 0.8],
                      "raycastTarget": False})
    attributes = b.obj("AttributePane", [rect((0, 0.5), (40, 120), (560, 480), (0, 0.5)), attr_bg, attr],
                       [special] + [o for o, _ in rows])

    left, _ = b.button("LeftButton", "Sprites/btn_left", rect((0, 0.5), (40, -230), (150, 150), (0, 0.5)), panel,
                       "LeftButton")
    right, _ = b.button("RightButton", "Sprites/btn_right", rect((1, 0.5), (-60, -230), (150, 150), (1, 0.5)), panel,
                        "RightButton")
    back, _ = b.button("BackButton", "Sprites/btn_back", rect((0, 1), (40, -40), (140, 140), (0, 1)), panel,
                       "BackButton")
    mark_back(back)

    def wide(name, sprite, label, method, pos, active=False, children=(), size=(440, 150)):
        cap, cap_label = b.text("Label", label, rect(stretch=True), size=60)
        o, img = b.button(name, sprite, rect((1, 0), pos, size, (1, 0)), panel, method, [cap] + list(children),
                          active=active)
        return o, cap_label

    # The action buttons in the bottom-right corner beside the banner strip.
    corner = (-(1920 - BANNER_RIGHT - 420), 60)
    start, _ = wide("StartButton", "Sprites/btn_wide_orange", "开始比赛", "StartButton", corner, size=(420, 150))
    select, _ = wide("SelectButton", "Sprites/btn_wide_orange", "选择", "SelectButton", corner, size=(420, 150))
    get, _ = wide("GetButton", "Sprites/btn_wide_green", "领取", "GetButton", corner, size=(420, 150))

    # Buy group: price with its currency, and the video offer beside it.
    price_label = b.comp({"type": "Text", "text": "0", "fontSize": 60, "alignment": "MiddleLeft", "color": WHITE,
                          "raycastTarget": False})
    price = b.obj("Price", [rect((0.5, 0.5), (40, 0), (220, 100)), price_label, dict(OUTLINE)])
    mark, mark_img = b.image("Mark", "Sprites/icon_coin", rect((0.5, 0.5), (-110, 0), (80, 80)))
    buy, _ = b.button("BuyButton", "Sprites/btn_wide_orange", rect((1, 0), corner, (420, 150), (1, 0)), panel,
                      "BuyButton", [mark, price], active=False)
    vtimes_label = b.comp({"type": "Text", "text": "0/0", "fontSize": 52, "alignment": "MiddleLeft", "color": WHITE,
                           "raycastTarget": False})
    vtimes = b.obj("Times", [rect((0.5, 0.5), (50, 0), (200, 100)), vtimes_label, dict(OUTLINE)])
    vicon, _ = b.image("Icon", "Sprites/icon_video", rect((0.5, 0.5), (-100, 0), (90, 90)))
    fill = b.comp({"type": "Image", "sprite": "Sprites/bar_fill", "color": [1, 0.85, 0.3, 1], "imageType": "Filled",
                   "fillMethod": "Horizontal", "fillAmount": 0, "raycastTarget": False})
    bar_unit = b.comp({"type": "BarUnit", "bar": ref(fill)})
    bar_back = b.obj("Track", [rect((0.5, 0), (0, 14), (300, 16), (0.5, 0)),
                               {"type": "Image", "sprite": "Sprites/bar_fill", "color": [0, 0, 0, 0.45],
                                "raycastTarget": False}],
                     [b.obj("Fill", [rect(stretch=True), fill, bar_unit])])
    car_video = b.comp({"type": "CarRoomVideoButton", "carShowPanel": ref(panel)})
    # The video offer beside the buy button, but above the strip's line.
    video, _ = b.button("VideoButton", "Sprites/btn_wide_green",
                        rect((1, 0), (corner[0] - 440, BANNER_CLEAR), (380, 150), (1, 0)),
                        car_video, "VideoButton", [vicon, vtimes, bar_back], active=False, extra=[car_video])
    group = b.obj("BuyGroup", [rect(stretch=True)], [buy, video], active=False)

    page_group = b.comp({"type": "CanvasGroup"})
    page_ray = b.comp({"type": "GraphicRaycaster"})
    # The balances the prices are paid from, top right.
    balances = []
    for i, (box_name, icon, comp) in enumerate((("CoinBox", "Sprites/icon_coin", "CoinText"),
                                                 ("DiamondBox", "Sprites/icon_diamond", "DiamondText"))):
        value = b.comp({"type": "Text", "text": "0", "fontSize": 50, "alignment": "MiddleLeft", "color": WHITE,
                        "raycastTarget": False})
        value_obj = b.obj("Value", [rect((0, 0.5), (76, 0), (220, 80), (0, 0.5)), value, dict(OUTLINE),
                                    {"type": comp, "text": ref(value)}])
        icon_obj, _ = b.image("Icon", icon, rect((0, 0.5), (0, 0), (64, 64), (0, 0.5)))
        balances.append(b.obj(box_name, [rect((1, 1), (-40, -40 - i * 90), (300, 80), (1, 1))], [icon_obj, value_obj]))
    page = b.obj("Page", [rect(stretch=True), {"type": "Canvas"}, page_ray, page_group, panel],
                 [name, attributes, left, right, back, lock, start, select, get, group] + balances)

    # The engine button stays clickable while the page fades out.
    engine_img = b.comp({"type": "Image", "sprite": "Sprites/btn_engine_off", "color": WHITE})
    engine_btn = b.obj("EngineButton", [rect((0, 0), (40, 60), (150, 150), (0, 0)), engine_img,
                                        {"type": "Button", "transition": "ColorTintAndScale",
                                         "onClick": [{"target": ref(panel), "method": "EngineButton"}]}])
    hud = b.comp({"type": "CarShowHud"})
    rev_img = b.comp({"type": "Image", "sprite": "Sprites/btn_accel", "color": WHITE})
    rev = b.obj("RevButton", [rect((0, 0), (220, 60), (150, 150), (0, 0)), rev_img,
                              {"type": "Button", "transition": "ColorTintAndScale",
                               "onDown": [{"target": ref(hud), "method": "AccelButtonDown"}],
                               "onUp": [{"target": ref(hud), "method": "AccelButtonUp"}]}], active=False)
    engine_bar = b.obj("EngineBar", [rect(stretch=True), hud], [engine_btn, rev])

    sounds = []
    opened = b.comp({"type": "AudioSource", "clip": "Sounds/engine_start", "playOnAwake": False})
    closed = b.comp({"type": "AudioSource", "clip": "Sounds/engine_stop", "playOnAwake": False})
    loop = b.comp({"type": "AudioSource", "clip": "Sounds/engine_idle", "loop": True, "playOnAwake": True})
    sounds = [b.obj("EngineOpenSound", [opened]), b.obj("EngineCloseSound", [closed]),
              b.obj("EngineLoopSound", [loop], active=False)]
    panel.update({"engineImage": ref(engine_img), "leftButton": {"ref": left["id"]},
                  "rightButton": {"ref": right["id"]}, "attributePane": ref(attr),
                  "carNameText": ref(name_label), "lockText": ref(lock_label), "buyPriceText": ref(price_label),
                  "videoTimesText": ref(vtimes_label), "videoTimesBar": ref(bar_unit), "buyMark": ref(mark_img), "getButton": {"ref": get["id"]},
                  "videoButton": {"ref": video["id"]}, "buyButton": {"ref": buy["id"]},
                  "buyBtnGroup": {"ref": group["id"]}, "startButton": {"ref": start["id"]},
                  "selectButton": {"ref": select["id"]}, "uiCanvasGroup": ref(page_group),
                  "uiGraphicRaycaster": ref(page_ray), "engineOpenSound": ref(opened),
                  "engineCloseSound": ref(closed), "engineLoopSound": ref(loop)})
    light = b.obj("EngineLight", [{"type": "Light", "lightType": "Point", "color": [1, 0.95, 0.85, 1], "intensity": 1.2,
                                   "range": 9, "shadows": "None"}], pos=(0, 3.5, -2.5))
    panel["engineLight"] = {"ref": light["id"]}
    lamps = [b.obj("Lamp%d" % i, [{"type": "Light", "lightType": "Point", "color": c, "intensity": 2.2, "range": 6,
                                    "shadows": "None"}], active=False, pos=(x, 1.2, z))
             for i, (x, z, c) in enumerate(((-3, 2.5, [0.3, 0.6, 1, 1]), (3, 2.5, [1, 0.35, 0.2, 1]),
                                            (0, -3, [0.9, 0.9, 1, 1])))]
    lights = b.obj("EngineLights", [{"type": "CarRoomEngineLightController", "carShowPanel": ref(panel)}], lamps)
    target = b.obj("CameraTarget", [], pos=(0, 1.0, 0))
    cam = b.comp({"type": "Camera", "fieldOfView": 45})
    post = b.comp({"type": "PostProcessLayer"})
    rotate = b.comp({"type": "CameraShowRotate", "distance": 6.5, "startCamHeight": 0.45, "minAngle": 2,
                     "maxAngle": 60, "target": {"ref": target["id"]}, "camera": ref(cam), "xRotate": 210,
                     "yRotate": 12})
    camera = b.obj("ShowRoomCamera", [cam, post,
                                      {"type": "CameraEffectController"},
                                      {"type": "LowDeviceCamera"}, rotate],
                   pos=(4, 2.2, -6), rot=(12, -30, 0))
    ui = b.canvas_obj("Canvas", [room, {"type": "TMADBannerShow"}], [page, engine_bar] + sounds + [b.sound_manager()])
    write("CarRoomCanvas", {"root": b.obj("CarRoom", [], [ui, light, lights, target, camera])})


if __name__ == "__main__":
    menu()
    garage()
