#!/usr/bin/env python3
"""Writes the compliance panel templates Tour_ForceAuthPanel.json and PopuPanel.json.

Both sit on their own canvas above every other one (sorting order 32000 and 32100: above
the advert overlays and the desktop stand-in for native alerts, and a message above the form)
and start with a full-screen blocker that takes every press meant for what lies beneath.
Every fixed label carries an AutoLocalization (its Chinese text is the key). Run it after
changing the layout:
    python3 content/Protos/Panels/build_panels.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_ids = [0]


def nid():
    _ids[0] += 1
    return _ids[0]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), stretch=False, pivot=(0.5, 0.5)):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def obj(name, components, children=(), active=True, oid=None):
    o = {"name": name, "components": components}
    if oid is not None:
        o["id"] = oid
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def text(name, value, pos, size, font, color=(1, 1, 1, 1), align="MiddleCenter", tid=None, outline=True):
    t = {"type": "Text", "text": value, "fontSize": font, "alignment": align, "color": list(color),
         "raycastTarget": False}
    if tid is not None:
        t["id"] = tid
    comps = [rect(pos=pos, size=size), t, {"type": "AutoLocalization"}]
    if outline:
        comps.append({"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]})
    return obj(name, comps)


def label(name, value, font):
    return obj(name, [rect(stretch=True),
                      {"type": "Text", "text": value, "fontSize": font, "alignment": "MiddleCenter",
                       "color": [1, 1, 1, 1], "raycastTarget": False},
                      {"type": "AutoLocalization"},
                      {"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]}])


def button(name, caption, sprite, pos, size=(440, 146), font=56):
    return obj(name, [rect(pos=pos, size=size), {"type": "Image", "sprite": sprite, "color": [1, 1, 1, 1]},
                      {"type": "Button", "transition": "ColorTintAndScale"}],
               [label(name.replace("Btn", "Label"), caption, font)])


def input_field(name, prefix, placeholder, pos, content_type, limit):
    text_id, ph_id = nid(), nid()
    field = {"type": "InputField", "textComponent": {"ref": text_id}, "placeholder": {"ref": ph_id},
             "contentType": content_type, "characterLimit": limit, "caretColor": [0.1, 0.1, 0.15, 1]}
    inner = lambda n, tid, value, color: obj(n, [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [-48, -16]},
        {"type": "Text", "text": value, "fontSize": 44, "alignment": "MiddleLeft", "color": list(color),
         "raycastTarget": False, "id": tid}] + ([{"type": "AutoLocalization"}] if value else []))
    return obj(name, [rect(pos=pos, size=(700, 104)),
                      {"type": "Image", "color": [0.93, 0.94, 0.97, 1]}, field],
               [inner(prefix + "Text", text_id, "", (0.08, 0.09, 0.12, 1)),
                inner(prefix + "Placeholder", ph_id, placeholder, (0.45, 0.48, 0.55, 1))])


def canvas_root(name, order, behaviour, children):
    return {"root": obj(name, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortingOrder": order},
        {"type": "CanvasScaler", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
        {"type": "GraphicRaycaster"},
        {"type": behaviour}], children)}


def blocker():
    # Full screen and a raycast target: presses stop here instead of reaching the game.
    return obj("Blocker", [rect(stretch=True), {"type": "Image", "color": [0.01, 0.02, 0.05, 0.78]}])


def window(name, size, children, active=True):
    # The rounded sprite is see-through; an opaque backing inside its corners keeps what lies
    # beneath (a menu, a system dialog) from showing through the text.
    backing = obj(name + "Backing", [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [-56, -56]},
        {"type": "Image", "color": [0.045, 0.06, 0.1, 1], "raycastTarget": False}])
    return obj(name, [rect(size=size), {"type": "Image", "sprite": "Sprites/panel", "imageType": "Sliced",
                                        "color": [0.72, 0.84, 1, 1]}], [backing] + list(children), active)


GOLD = (1, 0.8, 0.25, 1)
SOFT = (0.82, 0.86, 0.93, 1)


def auth_panel():
    auth = window("AuthGroup", (1180, 800), [
        text("AuthTitle", "实名认证", (0, 320), (1000, 100), 68, GOLD),
        text("AuthHint", "根据国家相关规定，游戏用户需使用有效身份证件进行实名认证", (0, 212), (1080, 110), 32, SOFT),
        text("NameTitle", "姓名", (-410, 90), (260, 104), 44, align="MiddleRight"),
        input_field("Auth_InputName", "Name", "请输入真实姓名", (110, 90), "Standard", 20),
        text("IdTitle", "身份证号", (-410, -50), (260, 104), 44, align="MiddleRight"),
        input_field("Auth_InputId", "Id", "请输入身份证号码", (110, -50), "IdNumber", 18),
        button("Auth_SubBtn", "提交", "Sprites/btn_wide_green", (0, -220)),
        text("AuthNote", "身份信息仅用于实名认证，不会保存在本机", (0, -345), (1080, 50), 28, SOFT, outline=False),
    ])
    error = window("ErrorGroup", (1060, 600), [
        text("ErrorTitle", "认证失败", (0, 200), (900, 100), 68, (1, 0.45, 0.35, 1)),
        text("ErrorText", "请输入正确的姓名和身份证号码", (0, 50), (960, 120), 42),
        button("Error_ReinputBtn", "重新输入", "Sprites/btn_wide_orange", (0, -160)),
    ], active=False)
    # The service could not check the identity (unreachable or misconfigured): not a typing
    # mistake, so the player is told to try again later rather than to correct the number.
    service = window("ServiceErrorGroup", (1060, 600), [
        text("ServiceErrorTitle", "认证服务暂不可用", (0, 200), (900, 100), 60, (1, 0.45, 0.35, 1)),
        text("ServiceErrorText", "暂时无法完成实名认证，请检查网络后稍后重试", (0, 50), (960, 140), 40),
        button("ServiceError_RetryBtn", "重试", "Sprites/btn_wide_orange", (0, -160)),
    ], active=False)
    return canvas_root("Tour_ForceAuthPanel", 32000, "TourForceAuthPanel", [blocker(), auth, error, service])


def pop_panel():
    content = obj("Content", [rect(pos=(0, 80), size=(1160, 400)),
                              {"type": "Text", "text": "", "fontSize": 42, "alignment": "MiddleCenter",
                               "color": [1, 1, 1, 1], "raycastTarget": False, "lineSpacing": 1.2},
                              {"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]}])
    win = window("Window", (1300, 760), [content, button("CloseBtn", "确定", "Sprites/btn_wide_blue", (0, -250))])
    return canvas_root("PopuPanel", 32100, "PopPanel", [blocker(), win])


for name, build in (("Tour_ForceAuthPanel", auth_panel), ("PopuPanel", pop_panel)):
    _ids[0] = 0
    with open(os.path.join(HERE, name + ".json"), "w", encoding="utf-8") as f:
        json.dump({"generatedBy": "python3 content/Protos/Panels/build_panels.py", **build()}, f,
                  ensure_ascii=False, indent=1)
        f.write("\n")
