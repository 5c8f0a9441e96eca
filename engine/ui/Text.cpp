/*
 * Turns a string and its style into textured quads. Layout() passes the settings, rect and decoded
 * text to LayoutText() and caches the result together with the code points; PopulateMesh() and
 * CaretPosition() read both, so they call Layout() first. Glyphs are rendered at a pixel size but
 * placed in canvas units, hence the divisions by the pixel scale. The preferred sizes bypass the
 * cache and lay the text out afresh with altered settings. With no font nothing is drawn and both
 * preferred sizes are 0.
 */
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

ENGINE_ENUM(TextAnchor, TextAnchor,
            {{TextAnchor::UpperLeft, "UpperLeft"},
             {TextAnchor::UpperCenter, "UpperCenter"},
             {TextAnchor::UpperRight, "UpperRight"},
             {TextAnchor::MiddleLeft, "MiddleLeft"},
             {TextAnchor::MiddleCenter, "MiddleCenter"},
             {TextAnchor::MiddleRight, "MiddleRight"},
             {TextAnchor::LowerLeft, "LowerLeft"},
             {TextAnchor::LowerCenter, "LowerCenter"},
             {TextAnchor::LowerRight, "LowerRight"}});
ENGINE_ENUM(HorizontalWrapMode, HorizontalWrapMode,
            {{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}});
ENGINE_ENUM(VerticalWrapMode, VerticalWrapMode,
            {{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}});
// The caret fields are not registered here; they are runtime state.
ENGINE_COMPONENT(Text) {
    t.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Gives 1 when no Canvas is found on the object or its ancestors.
float Text::PixelScale() const {
    // The outermost canvas carries the scale; nested canvases share it.
    float scale = 1.0f;
    for (Transform* t = GetTransform(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<Canvas>()) scale = c->ScaleFactor();
    return scale;
}

TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    s.pixelScale = PixelScale();
    return s;
}

// The reference points at cache_, so a later call made after an input changed overwrites what it
// refers to.
const TextLayoutResult& Text::Layout() const {
    Font* font = App::Current().Get<UiService>().DefaultFont();
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    TextSettings s = Settings();
    // Every input of the layout must be in this key, or a change to it would keep showing the old
    // result. The font's generation is included for changes inside the font, and the text comes
    // last so that a '|' in it cannot be mistaken for a separator.
    std::string key = fmt::format("{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}|{}", fontSize, lineSpacing,
                                  static_cast<int>(alignment()), static_cast<int>(horizontalOverflow()),
                                  static_cast<int>(verticalOverflow()), resizeTextForBestFit,
                                  resizeTextMinSize, resizeTextMaxSize, s.pixelScale, r.x, r.y, r.width,
                                  r.height, font ? font->Generation() : 0, text());
    if (key == cacheKey_) return cache_;
    cacheKey_ = std::move(key);
    // Kept beside the result because the line and glyph indices count code points, not UTF-8
    // bytes.
    codepoints_ = DecodeUtf8(text());
    cache_ = font ? LayoutText(*font, codepoints_, r, s) : TextLayoutResult{};
    return cache_;
}

float Text::PreferredWidth() const {
    Font* font = App::Current().Get<UiService>().DefaultFont();
    if (!font) return 0;
    TextSettings s = Settings();
    // Overflow lifts the wrap limit, so the empty rect passed below does not matter. Best fit has
    // to be off, since nothing would fit that rect and the minimum size would be measured.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    return LayoutText(*font, DecodeUtf8(text()), {0, 0, 0, 0}, s).size.x;
}

float Text::PreferredHeight() const {
    Font* font = App::Current().Get<UiService>().DefaultFont();
    if (!font) return 0;
    TextSettings s = Settings();
    s.verticalOverflow = VerticalWrapMode::Overflow;
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    return LayoutText(*font, DecodeUtf8(text()), r, s).size.y;
}

Vector2 Text::CaretPosition(int index) const {
    const TextLayoutResult& l = Layout();
    Font* font = App::Current().Get<UiService>().DefaultFont();
    for (auto& line : l.lines) {
        // An index equal to line.last stays on this line, at its end. For "ab\ncd" the lines are
        // [0, 2) and [3, 5): index 2 lands after the b, index 3 before the c.
        if (index > line.last) continue;
        float x = line.left;
        for (int i = line.first; i < index && i < line.last && font; ++i)
            x += font->Advance(codepoints_[i], l.pixelSize) / Settings().pixelScale;
        return {x, line.baseline};
    }
    // Reached when no laid-out line takes the index, for example with no font or when truncation
    // hid every line.
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    return {r.x + r.width * AnchorX(alignment), r.Center().y};
}

std::shared_ptr<Texture> Text::MainTexture() const {
    Font* font = App::Current().Get<UiService>().DefaultFont();
    return font ? font->Atlas() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh) const {
    Font* font = App::Current().Get<UiService>().DefaultFont();
    if (!font) return;
    const TextLayoutResult& l = Layout();
    float scale = Settings().pixelScale;
    Color c = DrawColor();
    // Render every glyph first: adding one may grow the atlas, which moves every UV.
    for (const PlacedGlyph& pg : l.glyphs) font->Glyph(pg.cp, l.pixelSize);
    for (const PlacedGlyph& pg : l.glyphs) {
        const GlyphInfo& g = font->Glyph(pg.cp, l.pixelSize);
        if (g.width <= 0 || g.height <= 0) continue;
        // The pen sits on the baseline and y grows upwards. With bearingY 12, height 15 and scale
        // 1.5 the quad starts 2 units below the baseline and is 10 high.
        Rect q{pg.pen.x + g.bearingX / scale, pg.pen.y + (g.bearingY - g.height) / scale, g.width / scale,
               g.height / scale};
        mesh.AddQuad(q, font->GlyphUv(g), c);
    }
    if (caretIndex >= 0) {
        Vector2 p = CaretPosition(caretIndex);
        float h = l.lineHeight > 0 ? l.lineHeight : static_cast<float>(fontSize);
        // All the room in the line that is not ascender. For a line height of 20 and an ascender
        // of 15 it is 5, so the caret runs from 3 below the baseline to 15 above it.
        float descent = h - l.ascender;
        // The white texel is in the font atlas, so the caret can share the glyphs' mesh and
        // texture.
        mesh.AddQuad({p.x, p.y - descent * 0.6f, caretWidth, h * 0.9f}, font->WhiteUv(), caretColor);
    }
}

}  // namespace engine::ui
