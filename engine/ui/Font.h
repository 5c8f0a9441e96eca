#pragma once
// Font: a FreeType face and its glyph atlas. Glyphs are rendered on first use at the pixel
// size asked for and packed into one RGBA atlas texture (white, coverage in alpha), which
// the renderer uploads region by region. The atlas starts at 1024 x 1024 and doubles up to
// 4096 x 4096; when even that is full it is cleared (logged) and glyphs are rendered again
// as they are drawn, so text never stops drawing.
//
// The default font is an installed sans face with Chinese and Latin in one, found through
// fontconfig (WenQuanYi Micro Hei from fonts-wqy-microhei first, else whichever CJK sans face
// fontconfig prefers), or the file named by CRASHLINE_FONT.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine::ui {

struct GlyphInfo {
    bool rendered = false;
    /// Atlas pixels (origin bottom-left), without padding.
    int atlasX = 0, atlasY = 0, width = 0, height = 0;
    /// Offset of the bitmap's left edge from the pen, and of its top from the baseline (pixels).
    int bearingX = 0, bearingY = 0;
    float advance = 0;
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below (negative)
    float lineHeight = 0;
};

/// A face on disk: the file, and the face's index in it (a .ttc collection holds several).
struct FontFile {
    std::string path;
    int faceIndex = 0;
};

class Font {
  public:
    /// nullptr (logged) when the file cannot be opened as a font.
    static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    /// The installed sans face fontconfig picks for Chinese text, WenQuanYi Micro Hei first; only a
    /// face that holds both Chinese and Latin letters counts. nullopt when there is none.
    static std::optional<FontFile> FindCjkSans();
    /// The file named by CRASHLINE_FONT, else FindCjkSans(). nullopt (one error saying what to
    /// install) when neither gives a face.
    static std::optional<FontFile> FindDefault();
    /// Loads FindDefault(); nullptr (logged) when there is no usable face, so no text draws.
    static std::shared_ptr<Font> LoadDefault();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph rendered into the atlas at `pixelSize`. Characters the face lacks draw as its
    /// missing-glyph box.
    const GlyphInfo& Glyph(char32_t cp, int pixelSize);
    /// Horizontal advance in pixels, without rendering into the atlas (layout).
    float Advance(char32_t cp, int pixelSize);
    FontMetrics Metrics(int pixelSize);
    bool HasGlyph(char32_t cp) const;

    const std::shared_ptr<Texture>& Atlas() const { return atlas_; }
    /// Normalised atlas coordinates of a glyph (valid until the atlas grows or is cleared).
    Rect GlyphUv(const GlyphInfo& g) const;
    /// A small opaque white block of the atlas, for solid quads drawn with text (the caret).
    Rect WhiteUv() const;
    /// Bumped when the atlas is cleared; glyph positions from before are stale.
    uint64_t Generation() const { return generation_; }
    /// Bumped when the atlas grows or is cleared: normalised glyph coordinates from before
    /// are stale (the UI lays its text out again).
    uint64_t AtlasChanges() const { return atlasChanges_; }
    size_t GlyphCount() const { return glyphs_.size(); }
    const std::string& Path() const { return path_; }

  private:
    Font() = default;
    bool SetSize(int pixelSize);
    bool Pack(int w, int h, int& x, int& y);
    void Grow();  // doubles the atlas's height in place
    void Clear();
    void ReserveWhite();

    std::string path_;
    void* library_ = nullptr;  // FT_Library
    void* face_ = nullptr;     // FT_Face
    int currentSize_ = 0;
    std::shared_ptr<Texture> atlas_;
    // The atlas keeps its full width and grows in height only, so growing adds rows on top
    // of the glyphs already there and never copies them.
    int atlasWidth_ = 4096;
    int atlasHeight_ = 256;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    int whiteX_ = 0, whiteY_ = 0;
    uint64_t generation_ = 0;
    uint64_t atlasChanges_ = 0;
    std::unordered_map<uint64_t, GlyphInfo> glyphs_;
    std::unordered_map<uint64_t, float> advances_;
    std::unordered_map<int, FontMetrics> metrics_;
    std::vector<uint8_t> scratch_;
};

}  // namespace engine::ui
