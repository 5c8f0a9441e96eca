#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {
constexpr int kMaxAtlas = 4096;
constexpr int kPad = 1;  // empty texels between glyphs, so bilinear sampling never bleeds
FT_Face Face(void* f) { return static_cast<FT_Face>(f); }
uint64_t Key(char32_t cp, int size) { return (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(size & 0xFFFF); }
}  // namespace

std::optional<FontFile> Font::FindCjkSans() {
    // A private configuration, so nothing of fontconfig's stays shared between Apps (or tests).
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return std::nullopt;
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei"));
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(want, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddBool(want, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    // fontconfig always answers with its closest face, which on a machine without CJK fonts is a
    // Latin one; the texts are Chinese first, so the face must hold both scripts.
    std::optional<FontFile> found;
    FcResult result = FcResultNoMatch;
    if (FcFontSet* candidates = FcFontSort(config, want, FcFalse, nullptr, &result)) {
        for (int i = 0; i < candidates->nfont && !found; ++i) {
            FcPattern* face = candidates->fonts[i];
            FcCharSet* chars = nullptr;
            FcChar8* file = nullptr;
            FcBool scalable = FcFalse;
            if (FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch ||
                FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch ||
                (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable))
                continue;
            bool both = true;
            for (char32_t cp : {U'中', U'撞', U'车', U'A', U'z', U'0'}) both = both && FcCharSetHasChar(chars, cp);
            if (!both) continue;
            int index = 0;
            FcPatternGetInteger(face, FC_INDEX, 0, &index);
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcFontSetDestroy(candidates);
    }
    FcPatternDestroy(want);
    FcConfigDestroy(config);
    return found;
}

std::optional<FontFile> Font::FindDefault() {
    if (const char* env = std::getenv("CRASHLINE_FONT"); env && *env) return FontFile{env, 0};
    if (auto face = FindCjkSans()) return face;
    Log::Error("ui",
               "no installed font holds Chinese and Latin letters, so no text will draw; install one "
               "(Debian: apt-get install fonts-wqy-microhei) or name a font file in CRASHLINE_FONT");
    return std::nullopt;
}

std::shared_ptr<Font> Font::LoadDefault() {
    auto file = FindDefault();
    if (!file) return nullptr;
    auto font = Load(file->path, file->faceIndex);
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        Log::Error("ui", "FreeType could not start; text will not draw");
        return nullptr;
    }
    font->library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
        Log::Error("ui", "cannot open font \"{}\"; text will not draw", path);
        return nullptr;  // the destructor releases the library
    }
    font->face_ = face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    font->atlas_ = Texture::FromRGBA(font->atlasSize_, font->atlasSize_,
                                     std::vector<uint8_t>(static_cast<size_t>(font->atlasSize_) * font->atlasSize_ * 4, 0));
    font->atlas_->name = "font atlas";
    font->atlas_->SetWrap(TextureWrapMode::Clamp);
    font->ReserveWhite();
    return font;
}

Font::~Font() {
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Font::SetSize(int pixelSize) {
    if (!face_) return false;
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

bool Font::HasGlyph(char32_t cp) const { return face_ && FT_Get_Char_Index(Face(face_), cp) != 0; }

FontMetrics Font::Metrics(int pixelSize) {
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = Face(face_)->size->metrics;
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    } else {
        m = {pixelSize * 0.8f, -pixelSize * 0.2f, static_cast<float>(pixelSize)};
    }
    metrics_[pixelSize] = m;
    return m;
}

float Font::Advance(char32_t cp, int pixelSize) {
    uint64_t key = Key(cp, pixelSize);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second;
    float adv = pixelSize * 0.5f;
    if (SetSize(pixelSize)) {
        FT_Face f = Face(face_);
        if (FT_Load_Glyph(f, FT_Get_Char_Index(f, cp), FT_LOAD_DEFAULT) == 0)
            adv = static_cast<float>(f->glyph->advance.x) / 64.0f;
    }
    advances_[key] = adv;
    return adv;
}

bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > atlasSize_ || h + 2 * kPad > atlasSize_) return false;
    if (shelfX_ + w + kPad > atlasSize_) {
        shelfY_ += shelfHeight_ + kPad;
        shelfX_ = kPad;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > atlasSize_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void Font::Grow() {
    int old = atlasSize_;
    int size = old * 2;
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    const auto& src = atlas_->Pixels();
    for (int row = 0; row < old; ++row)
        std::memcpy(&px[static_cast<size_t>(row) * size * 4], &src[static_cast<size_t>(row) * old * 4], static_cast<size_t>(old) * 4);
    atlasSize_ = size;
    atlas_->SetPixels(size, size, std::move(px));
}

void Font::Clear() {
    Log::Warning("ui", "glyph atlas full at {} x {} with {} glyphs; starting it afresh", atlasSize_, atlasSize_, glyphs_.size());
    glyphs_.clear();
    shelfX_ = shelfY_ = kPad;
    shelfHeight_ = 0;
    ++generation_;
    atlas_->SetPixels(atlasSize_, atlasSize_, std::vector<uint8_t>(static_cast<size_t>(atlasSize_) * atlasSize_ * 4, 0));
    ReserveWhite();
}

void Font::ReserveWhite() {
    Pack(4, 4, whiteX_, whiteY_);
    std::vector<uint8_t> white(4 * 4 * 4, 255);
    atlas_->UpdateRegion(whiteX_, whiteY_, 4, 4, white.data());
}

Rect Font::WhiteUv() const {
    // The centre of the block, away from its bilinear edges.
    float s = static_cast<float>(atlasSize_);
    return {(whiteX_ + 1.5f) / s, (whiteY_ + 1.5f) / s, 1.0f / s, 1.0f / s};
}

const GlyphInfo& Font::Glyph(char32_t cp, int pixelSize) {
    uint64_t key = Key(cp, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphInfo g;
    g.advance = pixelSize * 0.5f;
    if (!SetSize(pixelSize)) return glyphs_[key] = g;
    FT_Face f = Face(face_);
    if (FT_Load_Glyph(f, FT_Get_Char_Index(f, cp), FT_LOAD_RENDER) != 0) return glyphs_[key] = g;
    FT_GlyphSlot slot = f->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.rendered = true;
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        while (!Pack(g.width, g.height, x, y)) {
            if (atlasSize_ < kMaxAtlas) {
                Grow();
            } else {
                if (glyphs_.empty()) {  // one glyph larger than the largest atlas: draw nothing
                    g.width = g.height = 0;
                    return glyphs_[key] = g;
                }
                Clear();
            }
        }
        g.atlasX = x;
        g.atlasY = y;
        // FreeType rows run top-down; the atlas stores the bottom row first.
        scratch_.assign(static_cast<size_t>(g.width) * g.height * 4, 255);
        for (int r = 0; r < g.height; ++r) {
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            uint8_t* dst = &scratch_[static_cast<size_t>(g.height - 1 - r) * g.width * 4];
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int c = 0; c < g.width; ++c) dst[c * 4 + 3] = ((src[c >> 3] >> (7 - (c & 7))) & 1) ? 255 : 0;
            } else {
                for (int c = 0; c < g.width; ++c) dst[c * 4 + 3] = src[c];
            }
        }
        atlas_->UpdateRegion(x, y, g.width, g.height, scratch_.data());
    }
    return glyphs_[key] = g;
}

Rect Font::GlyphUv(const GlyphInfo& g) const {
    float s = static_cast<float>(atlasSize_);
    return {g.atlasX / s, g.atlasY / s, g.width / s, g.height / s};
}

}  // namespace engine::ui
