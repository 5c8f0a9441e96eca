#pragma once
// Text layout: line breaking, alignment and best fit, in canvas units.
//
// Line breaks: a newline always breaks; otherwise a line may break after a space, and
// between any two CJK characters (or a CJK character and a Latin one), so Chinese wraps
// anywhere while Latin words stay whole. Closing punctuation (，。！？、：；）」 and the ASCII
// ones) never starts a line and opening punctuation never ends one. A word wider than the
// whole line is the only thing split between letters. Spaces at a break are dropped.
//
// Glyphs are measured at pixelSize = round(fontSize x pixelScale) (the canvas scale), so
// text is rasterised at its on-screen size and stays crisp under any scaler.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    /// Screen pixels per canvas unit.
    float pixelScale = 1.0f;
};

struct PlacedGlyph {
    char32_t cp = 0;
    /// Pen position on the baseline, local units.
    Vector2 pen;
    /// Index of the character in the text.
    int index = 0;
};

struct TextLine {
    int first = 0;  // character range [first, last) drawn on this line
    int last = 0;
    float width = 0;
    float baseline = 0;  // local y
    float left = 0;      // local x of the line start
};

struct TextLayoutResult {
    int fontSize = 0;   // the size used (best fit may change it)
    int pixelSize = 0;  // the rasterised size
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
    /// Size of the laid-out block in local units (preferred size).
    Vector2 size;
    float lineHeight = 0;
    float ascender = 0;
};

/// Breaks text into lines no wider than maxWidth (local units; <= 0 means no limit).
/// `forcedSplit` is set when a word had to be split between letters.
std::vector<TextLine> BreakLines(Font& font, std::u32string_view text, int pixelSize, float pixelScale,
                                 float maxWidth, bool* forcedSplit = nullptr);
/// Lays text out in `rect` (local space).
TextLayoutResult LayoutText(Font& font, std::u32string_view text, const Rect& rect,
                            const TextSettings& settings);
/// The lines of a layout as strings, for tests and tools.
std::vector<std::string> LineStrings(std::u32string_view text, const TextLayoutResult& layout);

bool IsCjk(char32_t cp);

}  // namespace engine::ui
