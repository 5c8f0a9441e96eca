#!/usr/bin/python3
"""Writes the parts of the game canvas (Protos/UI/GameCanvas.json) that are generated: each is
replaced in place by name, the rest of the canvas is left as it is.

    python3 content/Protos/UI/build_game_canvas_parts.py

  GamePanel/RepairOffer   the fresh-car offer for a car stuck on its roof (levels without a
                          time limit)
  LAYOUT                  the places of the results' parts: the button row above the advert
                          banner strip (screen_rules), the score view packed above it
"""
import json
import os

from screen_rules import BANNER_CLEAR, rect

HERE = os.path.dirname(os.path.abspath(__file__))
PATH = os.path.join(HERE, "GameCanvas.json")
WHITE = [1, 1, 1, 1]
OUTLINE = {"type": "Outline", "effectColor": [0, 0, 0, 0.85], "effectDistance": [2, -2]}
FIRST_ID = 5000  # generated parts take ids from here, clear of the hand-laid canvas


class Ids:
    def __init__(self, start):
        self.n = start

    def __call__(self):
        self.n += 1
        return self.n


def label(ids, text, size=56):
    return {"name": "Label", "id": ids(), "components": [
        rect(stretch=True),
        {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter", "color": WHITE,
         "raycastTarget": False, "id": ids()},
        {"type": "AutoLocalization"}, dict(OUTLINE)]}


def repair_offer(ids):
    offer_id, comp_id = ids(), ids()
    button = {"name": "Button", "id": offer_id, "active": False, "components": [
        rect((0.5, 0.5), (0, -160), (560, 150)),
        {"type": "Image", "color": WHITE, "sprite": "Sprites/btn_wide_green", "id": ids()},
        {"type": "Button", "transition": "ColorTintAndScale", "onClick": [{"target": {"ref": comp_id},
                                                                           "method": "Repair"}]}],
        "children": [label(ids, "修复车辆")]}
    return {"name": "RepairOffer", "id": ids(), "components": [
        rect(stretch=True), {"type": "RepairOffer", "id": comp_id, "offer": {"ref": offer_id}}],
        "children": [button]}


# path from the canvas root -> RectTransform values (anchoredPosition, sizeDelta)
BUTTON_ROW_Y = BANNER_CLEAR + 5
LAYOUT = {
    "OverPanel/Title": {"anchoredPosition": [0, 0]},
    "OverPanel/Name": {"anchoredPosition": [0, -152]},
    "OverPanel/NewModel": {"anchoredPosition": [-290, BUTTON_ROW_Y + 135]},
    "OverPanel/OverScorePane/ScorePane": {"anchoredPosition": [0, 55]},
    "OverPanel/OverScorePane/ScorePane/Best": {"anchoredPosition": [0, -317]},
    "OverPanel/OverScorePane/ScorePane/BestCup": {"anchoredPosition": [-150, -315]},
    "OverPanel/OverScorePane/ScorePane/CupPane/BigCup": {"anchoredPosition": [30, -20]},
    "OverPanel/OverScorePane/ScorePane/CupPane/Coins": {"sizeDelta": [280, 290]},
    "OverPanel/OverScorePane/ScorePane/CupPane/Coins/Coin1": {"anchoredPosition": [0, -90]},
    "OverPanel/OverScorePane/ScorePane/CupPane/Coins/Coin2": {"anchoredPosition": [0, -180]},
    "OverPanel/OverScorePane/ScorePane/NewRecord": {"anchoredPosition": [-40, -380]},
    "OverPanel/OverScorePane/CoinPane": {"anchoredPosition": [0, BUTTON_ROW_Y + 140], "sizeDelta": [900, 90]},
    "OverPanel/OverScorePane/CoinPane/DoubleCoins": {"sizeDelta": [420, 110]},
    "OverPanel/ButtonPane": {"anchoredPosition": [0, BUTTON_ROW_Y], "sizeDelta": [1600, 130]},
    "OverPanel/ButtonPane/Home": {"sizeDelta": [440, 130]},
    "OverPanel/ButtonPane/Replay": {"sizeDelta": [440, 130]},
    "OverPanel/ButtonPane/Next": {"sizeDelta": [440, 130]},
}


def at_path(root, path):
    node = root
    for name in path.split("/"):
        node = find(node, name)
    return node


def place(root, path, values):
    rt = next(c for c in at_path(root, path)["components"] if c["type"] == "RectTransform")
    rt.update(values)


def find(node, name):
    for child in node.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


def put(parent, part, before=None):
    kids = [c for c in parent.get("children", []) if c["name"] != part["name"]]
    at = next((i for i, c in enumerate(kids) if c["name"] == before), len(kids))
    kids.insert(at, part)
    parent["children"] = kids


def main():
    with open(PATH, encoding="utf-8") as f:
        canvas = json.load(f)
    ids = Ids(FIRST_ID)
    game_panel = find(canvas["root"], "GamePanel")
    # Under the pause panel, so a pause covers the offer.
    put(game_panel, repair_offer(ids), before="PausePanel")
    for path, values in LAYOUT.items():
        place(canvas["root"], path, values)
    with open(PATH, "w", encoding="utf-8") as f:
        json.dump(canvas, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
