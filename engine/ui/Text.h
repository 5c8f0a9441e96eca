#pragma once
// Text: a string drawn with the UI font (Chinese and Latin), laid out by TextLayout inside
// the rect. Best fit picks the largest size in [resizeTextMinSize, resizeTextMaxSize] at
// which the whole text fits (Latin words unsplit), ignoring fontSize. Rich text tags are
// not interpreted; they draw as written.
#include <memory>
#include <string>

#include "engine/core/Tracked.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

class Text final : public Graphic {
  public:
    Tracked<std::string> text;
    Tracked<int> fontSize = 14;
    Tracked<float> lineSpacing = 1.0f;
    Tracked<TextAnchor> alignment = TextAnchor::UpperLeft;
    Tracked<HorizontalWrapMode> horizontalOverflow = HorizontalWrapMode::Wrap;
    Tracked<VerticalWrapMode> verticalOverflow = VerticalWrapMode::Truncate;
    Tracked<bool> resizeTextForBestFit = false;
    Tracked<int> resizeTextMinSize = 10;
    Tracked<int> resizeTextMaxSize = 40;

    /// Caret drawn before character `caretIndex` when >= 0 (set by an InputField).
    Tracked<int> caretIndex = -1;
    Tracked<Color> caretColor = Color::Black();
    Tracked<float> caretWidth = 2.0f;

    /// The layout for the current text, rect and canvas scale (cached).
    const TextLayoutResult& Layout() const;
    /// Width of the longest line with no wrapping (canvas units).
    float PreferredWidth() const;
    /// Height of every line when wrapped at the current width (canvas units).
    float PreferredHeight() const;
    /// Local position of the caret before character `index` (0..length), on the baseline.
    Vector2 CaretPosition(int index) const;

    void PopulateMesh(UiMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override;
    bool SnapQuadsToPixels() const override { return true; }

  private:
    float PixelScale() const;
    TextSettings Settings() const;
    mutable TextLayoutResult cache_;
    mutable std::string cacheKey_;
    mutable std::u32string codepoints_;
};

}  // namespace engine::ui
