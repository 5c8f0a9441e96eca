/*
 * Breaks code points into lines and places their glyphs inside a rect. LayoutText() picks the font
 * size, by binary search under best fit, with Measure() wrapping the text through BreakLines() at
 * one size and Fits() judging the outcome; it then positions the lines that may show. Advances are
 * taken at a whole pixel size and divided by pixelScale, so widths and positions come out in
 * canvas units. Line ranges are half-open indices into the text passed in.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

// 0x3000 is the ideographic space. A newline is not listed because BreakLines() handles it before
// asking.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool NoLineStart(char32_t c) {
    static const std::u32string_view closing = U"，。！？、：；）」』”’》〉】〕…—,.!?:;)]}%";
    return closing.find(c) != std::u32string_view::npos;
}
bool NoLineEnd(char32_t c) {
    static const std::u32string_view opening = U"（「『“‘《〈【〔([{";
    return opening.find(c) != std::u32string_view::npos;
}

/// May a line break fall between a and b (b would start the next line)?
bool BreakBetween(char32_t a, char32_t b) {
    // Comes first so that punctuation overrides the rules below: "好。" is not parted although both
    // sides are CJK. Only a forced split ignores this.
    if (NoLineStart(b) || NoLineEnd(a)) return false;
    if (IsSpace(a)) return !IsSpace(b);
    if (IsSpace(b)) return false;  // spaces stay on the line they follow
    // CJK text may break beside any character, while two Latin letters stay together.
    return IsCjk(a) || IsCjk(b);
}

}  // namespace

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Greedy wrapping: each line takes as much as fits. A maxWidth of 0 or less breaks at newlines
// only. Empty text still gives one empty line.
std::vector<TextLine> BreakLines(Font& font, std::u32string_view text, int pixelSize, float pixelScale,
                                 float maxWidth, bool* forcedSplit) {
    std::vector<TextLine> lines;
    if (forcedSplit) *forcedSplit = false;
    const int n = static_cast<int>(text.size());
    auto adv = [&](int i) { return font.Advance(text[i], pixelSize) / pixelScale; };
    // Width of [a, b) without trailing spaces.
    auto widthOf = [&](int a, int b) {
        while (b > a && IsSpace(text[b - 1])) --b;
        float w = 0;
        for (int i = a; i < b; ++i) w += adv(i);
        return w;
    };
    // Trailing spaces are cut from the stored range, so the ranges of neighbouring lines can leave
    // gaps between them.
    auto push = [&](int a, int b) {
        int end = b;
        while (end > a && IsSpace(text[end - 1])) --end;
        lines.push_back({a, end, widthOf(a, end)});
    };

    int start = 0;
    int lastBreak = -1;  // index where the next line could start
    float width = 0;
    for (int i = 0; i < n; ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            push(start, i);
            start = i + 1;
            lastBreak = -1;
            width = 0;
            continue;
        }
        // Noted before the width test, so an overflowing character can itself start the next line.
        if (i > start && BreakBetween(text[i - 1], c)) lastBreak = i;
        width += adv(i);
        // i > start leaves at least one character on a line, however narrow the limit. Spaces
        // never trigger a wrap; they hang past the edge. With 10-unit glyphs and a limit of 45,
        // "aaa bbb" overflows at the first b (50), is cut at index 4, and stores [0, 3) with width
        // 30.
        if (maxWidth > 0 && i > start && !IsSpace(c) && width > maxWidth + 1e-3f) {
            int cut;
            if (lastBreak > start) {
                cut = lastBreak;
            } else {
                // Nothing to break at: split the word between letters (before this one).
                cut = i;
                if (forcedSplit) *forcedSplit = true;
            }
            push(start, cut);
            start = cut;
            while (start < i && IsSpace(text[start])) ++start;
            lastBreak = -1;
            width = 0;
            // Characters from the cut up to this one moved down, so they are measured again as the
            // start of the new line.
            for (int k = start; k <= i; ++k) width += adv(k);
        }
    }
    // Also gives text that ends in a newline its empty last line.
    push(start, n);
    return lines;
}

namespace {

struct Attempt {
    std::vector<TextLine> lines;
    FontMetrics metrics;
    int pixelSize = 0;
    float lineHeight = 0;
    bool forced = false;
};

Attempt Measure(Font& font, std::u32string_view text, int fontSize, const Rect& rect, const TextSettings& s) {
    Attempt a;
    // Rounded to whole pixels: size 14 at scale 1.25 is 17.5, so it is measured at 18.
    a.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * s.pixelScale)));
    a.metrics = font.Metrics(a.pixelSize);
    a.lineHeight = a.metrics.lineHeight / s.pixelScale * s.lineSpacing;
    float maxWidth = s.horizontalOverflow == HorizontalWrapMode::Wrap ? rect.width : 0.0f;
    // BreakLines() reads 0 as no limit, so an empty rect gets a tiny width to keep it wrapping.
    if (s.horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth <= 0) maxWidth = 1e-3f;
    a.lines = BreakLines(font, text, a.pixelSize, s.pixelScale, maxWidth, &a.forced);
    return a;
}

bool Fits(const Attempt& a, const Rect& rect, const TextSettings& s) {
    // A split word counts as not fitting, which makes best fit try a smaller size.
    if (a.forced) return false;
    if (a.lines.size() * a.lineHeight > rect.height + 1e-3f) return false;
    for (auto& l : a.lines)
        if (l.width > rect.width + 1e-3f) return false;
    return true;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, std::u32string_view text, const Rect& rect, const TextSettings& s) {
    TextSettings settings = s;
    // Written as a negated test so that NaN is replaced too, along with zero and negatives; the
    // scale is a divisor below.
    if (!(settings.pixelScale > 1e-4f)) settings.pixelScale = 1.0f;
    int size = std::max(1, settings.fontSize);
    Attempt best;
    if (settings.bestFit) {
        // The largest size in [min, max] that fits; min when none does.
        int lo = std::max(1, std::min(settings.minSize, settings.maxSize)),
            hi = std::max(lo, settings.maxSize);
        // Measured up front so that best is filled even if no size fits.
        best = Measure(font, text, lo, rect, settings);
        size = lo;
        while (lo < hi) {
            // Rounds up so that lo = mid always advances: with 10 and 11 left it tries 11, where
            // rounding down would retry 10 forever.
            int mid = (lo + hi + 1) / 2;
            Attempt a = Measure(font, text, mid, rect, settings);
            if (Fits(a, rect, settings)) {
                lo = mid;
                best = std::move(a);
                size = mid;
            } else {
                hi = mid - 1;
            }
        }
    } else {
        best = Measure(font, text, size, rect, settings);
    }

    TextLayoutResult out;
    out.fontSize = size;
    out.pixelSize = best.pixelSize;
    out.lineHeight = best.lineHeight;
    out.ascender = best.metrics.ascender / settings.pixelScale;
    float maxLine = 0;
    for (auto& l : best.lines) maxLine = std::max(maxLine, l.width);
    // Counts every line, including those truncated below; Text::PreferredHeight() uses this.
    out.size = {maxLine, best.lines.size() * best.lineHeight};

    size_t shown = best.lines.size();
    // Only whole lines show: 12-unit lines in a rect 30 high leave two.
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        shown = 0;
        while (shown < best.lines.size() && (shown + 1) * best.lineHeight <= rect.height + 1e-3f) ++shown;
    }
    float blockHeight = shown * best.lineHeight;
    float fromTop = AnchorFromTop(settings.alignment), ax = AnchorX(settings.alignment);
    // y grows upwards. A factor of 0 puts the block against the top edge, 0.5 centres it and 1
    // rests it on the bottom; an overflowing block makes the difference negative and spills
    // accordingly.
    float top = rect.yMax() - (rect.height - blockHeight) * fromTop;
    // Centre the glyphs' ink box in each line: ascender down from the line top, with the
    // spacing's extra room shared evenly above and below.
    float inset =
        (best.lineHeight - (best.metrics.ascender - best.metrics.descender) / settings.pixelScale) * 0.5f;
    for (size_t k = 0; k < shown; ++k) {
        TextLine line = best.lines[k];
        line.left = rect.x + (rect.width - line.width) * ax;
        // The descender is signed, negative below the baseline. At scale 1 with line height 20,
        // ascender 12 and descender -4, the inset is 2 and the baseline lies 14 below the line's
        // top.
        line.baseline = top - k * best.lineHeight - inset - out.ascender;
        float pen = line.left;
        for (int i = line.first; i < line.last; ++i) {
            out.glyphs.push_back({text[i], {pen, line.baseline}, i});
            pen += font.Advance(text[i], best.pixelSize) / settings.pixelScale;
        }
        out.lines.push_back(line);
    }
    return out;
}

// Needs the same text that was laid out, as the ranges index into it. Truncated lines are absent.
std::vector<std::string> LineStrings(std::u32string_view text, const TextLayoutResult& layout) {
    std::vector<std::string> out;
    for (auto& l : layout.lines) out.push_back(EncodeUtf8(text.substr(l.first, l.last - l.first)));
    return out;
}

}  // namespace engine::ui
