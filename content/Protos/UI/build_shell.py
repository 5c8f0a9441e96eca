"""Builds the shell's interface templates: the public canvas with its popups, the quit panel,
the rate, support and QR-code pieces, and (with the consent and boot screens) the scenes that
start the game.

    python3 content/Protos/UI/build_shell.py

One palette for the whole game: dark translucent rounded panels with a bright rim, bright
buttons, white text with a dark outline. Texts are the Chinese keys of content/Localization.csv.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Vocab"))
import vocab  # noqa: E402
from screen_rules import rect  # noqa: E402
from vocab import Ids, asset, ref  # noqa: E402

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.78, 0.2, 1]
SHADE = [0, 0, 0, 0.6]


def node(ids, name, rt, comps=None, children=None, active=True):
    o = {"name": name, "id": ids()}
    if not active:
        o["active"] = False
    # Canvas-centred elements: the transform starts where the layout will put it, so code that
    # reads local positions before the first layout (the tip's slide points) reads them right.
    if rt.get("anchorMin") == [0.5, 0.5] and rt.get("anchorMax") == [0.5, 0.5]:
        o["position"] = [rt["anchoredPosition"][0], rt["anchoredPosition"][1], 0]
    o["components"] = [rt]
    for c in comps or []:
        c.setdefault("id", ids())
        o["components"].append(c)
    for c in o["components"]:
        c.setdefault("id", ids())
    if children:
        o["children"] = children
    return o


def image(sprite=None, color=None, sliced=False, raycast=True):
    c = {"type": "Image", "color": color or WHITE}
    if sprite:
        c["sprite"] = "Sprites/" + sprite
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(s, size, color=None, align="MiddleCenter", min_size=20):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": color or WHITE,
            "raycastTarget": False, "resizeTextForBestFit": True, "resizeTextMinSize": min_size,
            "resizeTextMaxSize": size}


def outline():
    return {"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]}


def label(ids, name, s, size, pos=(0, 0), box=(800, 120), color=None, align="MiddleCenter", anchor=(0.5, 0.5),
          localize=None):
    """A white outlined label; a fixed text (a table key) follows the language by itself. `localize`
    False keeps a text that code writes; None localizes any fixed text."""
    t = text(s, size, color, align)
    comps = [t, outline()]
    if localize or (localize is None and s):
        comps.append({"type": "AutoLocalization"})
    return node(ids, name, rect(anchor=anchor, pos=pos, size=box), comps), t


def button(ids, name, sprite, caption, target, method, pos=(0, 0), size=(420, 140), font=52, localize=None,
           back=False):
    """back: Esc and the pad's B click it (the popup's way out)."""
    cap, cap_text = label(ids, "Text", caption, font, box=(size[0] - 40, size[1] - 30), localize=localize)
    if target:
        target.setdefault("id", ids())
    calls = [{"target": ref(target["id"]), "method": method}] if target else []
    btn = {"type": "Button", "transition": "ColorTintAndScale", "onClick": calls}
    if back:
        btn["back"] = True
    b = node(ids, name, rect(pos=pos, size=size), [image(sprite), btn], [cap])
    return b, cap_text


def canvas_root(ids, name, order, comps, children):
    base = [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
            {"type": "GraphicRaycaster"}]
    return node(ids, name, {"type": "RectTransform"}, base + comps, children)


def shade(ids):
    return node(ids, "Shade", rect(stretch=True), [image(color=SHADE)])


def pane(ids, size, children, name="Pane", title=None):
    """A popup's frame; `title` is a caption in the frame's top band (a fixed text, localized)."""
    if title:
        caption, _ = label(ids, "Title", title, 40, pos=(0, size[1] / 2 - 42), box=(size[0] - 200, 64), color=GOLD,
                           localize=True)
        children = [caption] + children
    return node(ids, name, rect(size=size), [image("popup_frame", [1, 1, 1, 1], sliced=True)], children)


# ---- the public canvas -----------------------------------------------------------------------

def public_canvas():
    ids = Ids()
    one = {"type": "PopUpPanel"}
    one_text, one_text_c = label(ids, "Text", "", 50, pos=(0, 60), box=(880, 300))
    one_btn, one_cap = button(ids, "Button", "btn_wide_orange", "确定", one, "CloseButton", pos=(0, -190),
                              back=True)
    one_pane = pane(ids, (1000, 580), [one_text, one_btn], title="提示")
    popup = node(ids, "PopUpPanel", rect(stretch=True), [one], [shade(ids), one_pane], active=False)
    one["showText"] = ref(one_text_c["id"])
    one["buttonText"] = ref(one_cap["id"])
    one["pane"] = ref(one_pane["id"])

    two = {"type": "PopUpTwoButtonPanel"}
    two_text, two_text_c = label(ids, "Text", "", 50, pos=(0, 60), box=(880, 300))
    ok, ok_cap = button(ids, "OKButton", "btn_wide_green", "确定", two, "OKButton", pos=(240, -190))
    close, close_cap = button(ids, "CloseButton", "btn_wide_gray", "取消", two, "CloseButton", pos=(-240, -190),
                                back=True)
    two_pane = pane(ids, (1100, 580), [two_text, ok, close], title="提示")
    two_panel = node(ids, "PopUpTwoButtonPanel", rect(stretch=True), [two], [shade(ids), two_pane], active=False)
    two.update({"showText": ref(two_text_c["id"]), "okButtonText": ref(ok_cap["id"]),
                "closeButtonText": ref(close_cap["id"]), "pane": ref(two_pane["id"])})

    round_popup = {"type": "RoundPopup"}
    spinner = node(ids, "Spinner", rect(size=(160, 160)), [image("spinner", raycast=False),
                                                           {"type": "RotateSelf", "rotateSpeedMax": [0, 0, -360]}])
    round_node = node(ids, "RoundPopup", rect(stretch=True), [image(color=[0, 0, 0, 0.35]), round_popup], [spinner],
                      active=False)

    tip = {"type": "TipPanel"}
    # Tips drop in along the right edge, clear of every screen's title and texts (the results'
    # title and cup bar, the garage's car name, the top bar).
    tip_text, tip_text_c = label(ids, "Text", "", 42, box=(320, 190))
    tip_pane = node(ids, "Pane", rect(pos=(760, 700), size=(360, 220)),
                    [image("popup_frame", sliced=True, raycast=False)], [tip_text])
    hide_point = node(ids, "HidePoint", rect(pos=(760, 700), size=(10, 10)))
    show_point = node(ids, "ShowPoint", rect(pos=(760, 120), size=(10, 10)))
    tip_node = node(ids, "TipPanel", rect(stretch=True), [tip], [hide_point, show_point, tip_pane], active=False)
    tip.update({"showText": ref(tip_text_c["id"]), "pane": ref(tip_pane["id"]),
                "hidePoint": ref(hide_point["id"]), "showPoint": ref(show_point["id"])})

    flash_img = image(color=[1, 1, 1, 0], raycast=False)
    flash = {"type": "LightShakePopup"}
    flash_node = node(ids, "LightShakePopup", rect(stretch=True), [flash_img, flash], active=False)
    flash["lightShake"] = ref(flash_img["id"])

    pc = {"type": "PublicCanvas", "popUpPanel": ref(one["id"]), "popUpTwoButtonPanel": ref(two["id"]),
          "roundPopup": ref(round_popup["id"]), "tipPanel": ref(tip["id"]), "lightShakePopup": ref(flash["id"])}
    root = canvas_root(ids, "PublicCanvas", 50, [pc], [popup, two_panel, round_node, tip_node, flash_node])
    vocab.template("Protos/UI/PublicCanvas", root)


def exit_panel():
    ids = Ids()
    comp = {"type": "ExitAppPanel"}
    msg, _ = label(ids, "Text", "确定要退出游戏吗？", 56, pos=(0, 60), box=(880, 200), localize=True)
    quit_b, _ = button(ids, "ExitButton", "btn_wide_orange", "退出游戏", comp, "Exit", pos=(240, -170), localize=True)
    cancel_b, _ = button(ids, "CancelButton", "btn_wide_gray", "继续游戏", comp, "Cancel", pos=(-240, -170),
                      localize=True, back=True)
    root = canvas_root(ids, "ExitPanel", 80, [comp], [shade(ids), pane(ids, (1100, 540), [msg, quit_b, cancel_b], title="退出游戏")])
    vocab.template("Protos/UI/ExitPanel", root)


def small_buttons():
    ids = Ids()
    comp = {"type": "RateButton"}
    cap, _ = label(ids, "Text", "给个好评", 46, box=(300, 100), localize=True)
    root = node(ids, "RateButton", rect(size=(340, 130)),
                [image("btn_wide_orange"), comp,
                 {"type": "Button", "transition": "ColorTintAndScale", "onClick": []}], [cap])
    root["components"][-1]["onClick"] = [{"target": ref(comp["id"]), "method": "ToRate"}]
    vocab.template("Protos/UI/RateButton", root)

    ids = Ids()
    comp = {"type": "FeedBackButton"}
    cap, _ = label(ids, "Text", "联系客服", 46, box=(300, 100), localize=True)
    root = node(ids, "FeedBackButton", rect(size=(340, 130)),
                [image("btn_wide_blue"), comp, {"type": "Button", "transition": "ColorTintAndScale"}], [cap])
    root["components"][-1]["onClick"] = [{"target": ref(comp["id"]), "method": "TouchButton"}]
    vocab.template("Protos/UI/FeedBackButton", root)

    ids = Ids()
    comp = {"type": "QRCodePopUp"}
    raw = {"type": "RawImage", "color": WHITE}
    code = node(ids, "QRCode", rect(pos=(0, 60), size=(420, 420)), [raw])
    title, _ = label(ids, "Title", "扫码关注我们", 48, pos=(0, 320), box=(700, 90), color=GOLD, localize=True)
    close_b, _ = button(ids, "CloseButton", "btn_wide_gray", "关闭", comp, "ToHide", pos=(0, -250), size=(360, 120),
                      localize=True, back=True)
    show = node(ids, "ShowPane", rect(stretch=True), [], [shade(ids), pane(ids, (800, 820), [title, code, close_b])],
                active=False)
    root = canvas_root(ids, "QRCodePopUp", 60, [comp], [show])
    comp.update({"qrCode": ref(raw["id"]), "showPane": ref(show["id"])})
    vocab.template("Protos/UI/QRCodePopUp", root)


# ---- the publisher's service template and the first scenes -------------------------------

def service_template():
    """TamselSDK: the publisher canvas with the consent popup, and the services that record or
    send anything or hold the player to the real-name rules, which stay inactive until consent
    is known (SDKManager starts them)."""
    ids = Ids()
    popup = {"type": "PrivacyPopUp"}
    title, _ = label(ids, "Title", "用户协议与隐私政策", 58, pos=(0, 330), box=(1100, 100), color=GOLD)
    body, _ = label(ids, "Body", PRIVACY_BODY, 40, pos=(0, 110), box=(1140, 300), align="MiddleLeft")
    links = []
    for i, (name, caption, kind) in enumerate((("UserButton", "《用户协议》", "User"),
                                                ("PrivacyButton", "《隐私政策》", "Privacy"))):
        link = {"type": "PrivacyButton", "privacyType": kind}
        cap, _ = label(ids, "Text", caption, 44, box=(380, 90), color=[0.45, 0.8, 1, 1])
        links.append(node(ids, name, rect(pos=(-220 + 440 * i, -90), size=(400, 100)),
                          [image(color=[1, 1, 1, 0]), link,
                           {"type": "Button", "transition": "ColorTintAndScale",
                            "onClick": [{"target": ref(link.setdefault("id", ids())), "method": "TouchButton"}]}],
                          [cap]))
    agree, _ = button(ids, "OKButton", "btn_wide_green", "同意", popup, "OKButton", pos=(260, -290))
    cancel, _ = button(ids, "CancelButton", "btn_wide_gray", "不同意并退出", popup, "CancleButton", pos=(-260, -290),
                       font=44)
    popup_node = node(ids, "PrivacyPopUp", rect(stretch=True), [popup],
                      [shade(ids), pane(ids, (1300, 860), [title, body] + links + [agree, cancel])], active=False)
    sdk_canvas = canvas_root(ids, "TMSDKCanvas", 90, [{"type": "TMSDKCanvas", "privacyPopUp": ref(popup_node["id"])}],
                             [popup_node])
    services = {"name": "Services", "id": ids(), "active": False, "components": [
        {"type": "InterfaceManager", "defaultConfigAndroid": ""},
        {"type": "TMAnalyst"},
        {"type": "AnalysisManager"},
        {"type": "TankEvent"},
        {"type": "UmengLifecycle"},
        {"type": "TMIDManager"},
        {"type": "TMChannelManager"},
        {"type": "PopupManager"},
        {"type": "DateManager"}]}
    for c in services["components"]:
        c["id"] = ids()
    # The advert layer exists before the switch record is announced, and starts with the services.
    ads = {"name": "Ads", "id": ids(), "components": [
        {"type": t, "id": ids()} for t in ("TMADManager", "ADBUManagerPavo", "TamselAdsManager", "AdManager")]}
    # The GDT bridge: the facade's second rewarded-video source, loading whatever the record says.
    gdt_reward = {"type": "GDTRewardVideo", "volumeOn": True, "id": ids()}
    gdt_full = {"type": "GDTIntersititial", "id": ids()}
    ads["components"] += [{"type": "GDTPavoManager", "gdtRewardVideo": ref(gdt_reward["id"]),
                           "gdtIntersititial": ref(gdt_full["id"]), "id": ids()}, gdt_reward, gdt_full]
    # Real-name checks and the minors' play window belong to the layer, so every start that
    # runs it (plain, --level, --scene, any channel) enforces them.
    auth = {"name": "AuthMgr", "id": ids(), "components": [{"type": "AuthMgr", "id": ids()}]}
    services["children"] = [ads, screen_ad(ids), auth]
    vocab.template("Protos/SDK/TamselSDK", {"name": "TamselSDK", "id": ids(), "components": [],
                                            "children": [sdk_canvas, services]})
    # The 4399 advert-union bridge, for builds made for the 4399 channel (its ids come from the
    # channel position settings).
    ids = Ids()
    vocab.template("Protos/SDK/SDK_4399", {"name": "SDK_4399", "id": ids(), "components": [
        {"type": "SDK_4399_Mgr", "id": ids()}]})
    # One bridge template per store channel; SDKManager places the one of the build's channel.
    bridges = {"XiaomiSDK": ["XiaomiSDKMgr"], "HuaweiSDK": ["HuaweiSdkMgr"], "JiuYou": ["JiuYouMgr"],
               "JuheSDK": ["JuheMgr"], "MomoyuSDK": ["MomoyuPavoManager"], "VivoSDK": ["VivoSdkMgr"],
               "OppoSDK": ["OppoADSDKManager", "OppoPavoManager"], "WechatSDK": ["WechatManager"]}
    for name, types in bridges.items():
        ids = Ids()
        # The vivo bridge's object goes by the manager's own name.
        root = "VivoSdkMgr" if name == "VivoSDK" else name
        vocab.template("Protos/SDK/Channels/" + name, {"name": root, "id": ids(), "components": [
            {"type": t, "id": ids()} for t in types]})
    ids = Ids()
    manager = {"type": "SDKManager", "TamselSDK": asset("Protos/SDK/TamselSDK"), "id": ids()}
    for name in bridges:
        manager[name] = asset("Protos/SDK/Channels/" + name)
    manager["_4399_SDK"] = asset("Protos/SDK/SDK_4399")
    vocab.template("Protos/SDK/SDKManager", {"name": "SDKManager", "id": ids(), "components": [manager]})


def screen_ad(ids):
    """The publisher's own full-screen picture adverts: the list (built from the online
    parameters) and its canvas, hidden until an advert shows."""
    ad_canvas = {"type": "TMScreenADCanvas"}
    raw = {"type": "RawImage", "color": WHITE}
    picture = node(ids, "ADImage", rect(size=(1600, 900)),
                   [raw, {"type": "Button", "transition": "ColorTintAndScale",
                          "onClick": [{"target": ref(ad_canvas.setdefault("id", ids())), "method": "TouchAD"}]}])
    close = node(ids, "CloseButton", rect(pos=(760, 410), size=(120, 120)),
                 [image("ad_close"), {"type": "Button", "transition": "ColorTintAndScale",
                                      "onClick": [{"target": ref(ad_canvas["id"]), "method": "Close"}]}])
    canvas = canvas_root(ids, "TMScreenADCanvas", 27000, [ad_canvas], [shade(ids), picture, close])
    canvas["active"] = False
    ad_canvas["adImage"] = ref(raw["id"])
    screen = {"type": "TMScreenAD", "canvas": ref(ad_canvas["id"]), "id": ids()}
    return {"name": "ScreenAD", "id": ids(), "components": [screen], "children": [canvas]}


def camera(ids, name):
    return {"name": name, "id": ids(), "components": [
        {"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0.03, 0.05, 0.1, 1], "id": ids()}]}


def backdrop(ids):
    glow = node(ids, "Glow", rect(size=(1500, 1500)), [image("logo", [1, 1, 1, 0.06], raycast=False),
                                                       {"type": "RotateSelf", "rotateSpeedMax": [0, 0, 6]}])
    return node(ids, "Backdrop", rect(stretch=True), [image(color=[0.05, 0.07, 0.14, 1])], [glow])


def privacy_scene():
    ids = Ids()
    comp = {"type": "PrivacyCanvas"}
    logo = node(ids, "Logo", rect(pos=(0, 150), size=(460, 460)), [image("logo", raycast=False)])
    name, _ = label(ids, "Title", "撞车大赛", 110, pos=(0, -170), box=(1200, 150), color=GOLD)
    canvas = canvas_root(ids, "PrivacyCanvas", 10, [comp], [backdrop(ids), logo, name])
    comp["canvas"] = ref(canvas["components"][1]["id"])
    vocab.write_json("scenes/Privacy.json", {"objects": [
        {"template": "Protos/SDK/SDKManager", "id": ids()}, camera(ids, "PrivacyCamera"), canvas]})


def boot_scene():
    ids = Ids()
    comp = {"type": "LoadingMenu", "sceneName": "MenuScene"}
    logo = node(ids, "Logo", rect(pos=(0, 200), size=(420, 420)),
                [image("logo", raycast=False), {"type": "MotionScaleUnit", "times": 0.8, "scaleTarget": [1.06, 1.06, 1]}])
    name, _ = label(ids, "Title", "撞车大赛", 100, pos=(0, -70), box=(1200, 140), color=GOLD)
    bar_bg = image("bar_fill", [0.12, 0.15, 0.25, 0.9], raycast=False)
    fill_img = image("bar_fill", [1, 0.55, 0.12, 1], raycast=False)
    fill_img.update({"imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0})
    fill = node(ids, "Fill", rect(stretch=True), [fill_img])
    bar = node(ids, "ProgressBar", rect(pos=(0, -220), size=(1000, 48)), [bar_bg], [fill])
    caption = text("", 40)
    caption_node = node(ids, "ProgressText", rect(pos=(0, -290), size=(800, 70)), [caption, outline()])
    advice = [label(ids, "Advice%d" % i, line, 30, anchor=(0.5, 0), pos=(0, 100 - 46 * i), box=(1700, 46),
                    color=[0.8, 0.84, 0.92, 1])[0] for i, line in enumerate(HEALTH_ADVICE)]
    canvas = canvas_root(ids, "LoadingCanvas", 10, [comp], [backdrop(ids), logo, name, bar, caption_node] + advice)
    comp.update({"progressFill": ref(fill_img["id"]), "progressText": ref(caption["id"])})
    vocab.write_json("scenes/Boot.json", {"objects": [
        camera(ids, "BootCamera"), canvas,
        {"name": "BootEvents", "id": ids(), "components": [
            {"type": "AnalysisEventTrigger", "eventIDs": ["BootStart"], "id": ids()}]}]})


PRIVACY_BODY = ("欢迎来到撞车大赛！我们非常重视您的个人信息和隐私保护。在您开始游戏之前，请仔细阅读并充分理解"
                "《用户协议》和《隐私政策》。点击“同意”即表示您已阅读并同意全部条款；若不同意，将无法进入游戏。")
HEALTH_ADVICE = ("抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。",
                 "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。")


def oppo_login_popup():
    """The OPPO build's login prompt: the game waits behind it until the game centre's login."""
    ids = Ids()
    comp = {"type": "OppoLoginPopUp"}
    msg, _ = label(ids, "Text", "请登录OPPO账号后开始游戏", 56, pos=(0, 80), box=(960, 200), localize=True)
    login_b, _ = button(ids, "LoginButton", "btn_wide_green", "登录", comp, "LoginButton", pos=(240, -170),
                        localize=True)
    quit_b, _ = button(ids, "QuitButton", "btn_wide_gray", "退出游戏", comp, "QuitButton", pos=(-240, -170),
                       localize=True)
    root = node(ids, "OppoLoginPopUp", rect(stretch=True), [comp],
                [shade(ids), pane(ids, (1100, 560), [msg, login_b, quit_b], title="OPPO账号登录")])
    vocab.template("Protos/SDK/OppoLoginPopUp", root)


def main():
    public_canvas()
    exit_panel()
    oppo_login_popup()
    small_buttons()
    service_template()
    privacy_scene()
    boot_scene()


if __name__ == "__main__":
    main()
