"""Layout rules the screens share (1920 x 1080 reference).

The advert banner strip (Protos/SDK/AdBanner) is 960 x 150 at the bottom centre, and its close
button reaches 22 above it. On every screen that carries a banner marker (TMADBannerShow), nothing
a player presses goes below BANNER_CLEAR inside the strip's columns (BANNER_LEFT .. BANNER_RIGHT);
the corners beside the strip stay free.
"""

BANNER_WIDTH, BANNER_HEIGHT = 960, 150
BANNER_CLEAR = 190                      # lowest edge of a control above the strip, with its close button
BANNER_LEFT = (1920 - BANNER_WIDTH) // 2 - 10    # 470
BANNER_RIGHT = (1920 + BANNER_WIDTH) // 2 + 30   # 1470: the close button hangs past the strip's end


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    """A RectTransform anchored at one point of its parent (`stretch`: filling it)."""
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)}
