/*
 * Finds a font that holds Chinese and Latin letters, opens it with FreeType and turns characters
 * into bitmaps in one shared texture. A glyph asked for at a new size is rendered, given a place
 * by a shelf packer, flipped and uploaded, then remembered by character and size. When no place is
 * left the texture grows in height and, at its limit, is replaced and refilled on demand.
 * Measuring and rendering share one FreeType face, so each sets the size first and reads its
 * result before the next load.
 */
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
FT_Face Face(void* f) {
    return static_cast<FT_Face>(f);
}
// The size fills the low 16 bits and the character sits above it: 'A' (0x41) at 32 pixels gives
// 0x410020. Sizes must stay below 65536 to remain distinct.
uint64_t Key(char32_t cp, int size) {
    return (static_cast<uint64_t>(cp) << 16) | static_cast<uint64_t>(size & 0xFFFF);
}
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
    // Both substitutions must run before the sort: they add the configuration's rules and fill in
    // the defaults that matching relies on.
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
            // A face without a character set or a file is passed over; one that doesn't say
            // whether it is scalable stays in.
            if (FcPatternGetCharSet(face, FC_CHARSET, 0, &chars) != FcResultMatch ||
                FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch ||
                (FcPatternGetBool(face, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable))
                continue;
            bool both = true;
            // A few sample characters stand for the two scripts; a single missing one rules the
            // face out.
            for (char32_t cp : {U'中', U'撞', U'车', U'A', U'z', U'0'})
                both = both && FcCharSetHasChar(chars, cp);
            if (!both) continue;
            int index = 0;
            FcPatternGetInteger(face, FC_INDEX, 0, &index);
            // The path is copied here because `file` points into the pattern, which is freed with
            // the set below.
            found = FontFile{reinterpret_cast<const char*>(file), index};
        }
        FcFontSetDestroy(candidates);
    }
    FcPatternDestroy(want);
    FcConfigDestroy(config);
    return found;
}

std::optional<FontFile> Font::FindDefault() {
    // A non-empty variable wins without any check of the file; a bad path shows up only when Load
    // tries to open it.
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
    // Stored before the face is opened, so that the early return below still frees the library
    // through the destructor.
    font->library_ = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
        Log::Error("ui", "cannot open font \"{}\"; text will not draw", path);
        return nullptr;  // the destructor releases the library
    }
    font->face_ = face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    font->atlas_ = Texture::Alpha(font->atlasWidth_, font->atlasHeight_, kMaxAtlas);
    font->atlas_->name = "font atlas";
    font->atlas_->SetWrap(TextureWrapMode::Clamp);
    font->ReserveWhite();
    return font;
}

Font::~Font() {
    // The face goes first, since closing the library would release it as well.
    if (face_) FT_Done_Face(Face(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool Font::SetSize(int pixelSize) {
    if (!face_) return false;
    // Skips FreeType when the face already has this size. A failed change leaves currentSize_
    // alone, so the next call tries again.
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(Face(face_), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

bool Font::HasGlyph(char32_t cp) const {
    return face_ && FT_Get_Char_Index(Face(face_), cp) != 0;
}

FontMetrics Font::Metrics(int pixelSize) {
    if (auto it = metrics_.find(pixelSize); it != metrics_.end()) return it->second;
    FontMetrics m;
    if (SetSize(pixelSize)) {
        // FreeType measures in 1/64 pixel, so an ascender of 1216 becomes 19 pixels.
        const FT_Size_Metrics& sm = Face(face_)->size->metrics;
        m.ascender = static_cast<float>(sm.ascender) / 64.0f;
        m.descender = static_cast<float>(sm.descender) / 64.0f;
        m.lineHeight = static_cast<float>(sm.height) / 64.0f;
    } else {
        // Without a usable size the metrics are estimated: 20 pixels give 16 above the baseline, 4
        // below and a line of 20. The estimate is cached like a real result.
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

// Fills shelves from left to right, each as high as its tallest glyph. At shelfX_ 4080 a glyph 20
// wide would end at 4101, past 4096, so a new shelf starts above. False leaves x and y untouched,
// though the new shelf may already have begun; a retry after Grow carries on there.
bool Font::Pack(int w, int h, int& x, int& y) {
    if (w + 2 * kPad > atlasWidth_ || h + 2 * kPad > atlasHeight_) return false;
    if (shelfX_ + w + kPad > atlasWidth_) {
        shelfY_ += shelfHeight_ + kPad;
        shelfX_ = kPad;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPad > atlasHeight_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPad;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

void Font::Grow() {
    atlasHeight_ = std::min(atlasHeight_ * 2, kMaxAtlas);
    atlas_->ExtendHeight(atlasHeight_);
    // generation_ stays as it is, because glyphs keep their pixel positions and only their
    // normalised coordinates change.
    ++atlasChanges_;
}

void Font::Clear() {
    Log::Warning("ui", "glyph atlas full at {} x {} with {} glyphs; starting it afresh", atlasWidth_,
                 atlasHeight_, glyphs_.size());
    // Ends every reference that Glyph has returned. Advances and metrics survive, as they don't
    // depend on the atlas.
    glyphs_.clear();
    shelfX_ = shelfY_ = kPad;
    shelfHeight_ = 0;
    ++generation_;
    ++atlasChanges_;
    // This is a new texture object, so a pointer taken earlier from Atlas() still refers to the
    // old one.
    atlas_ = Texture::Alpha(atlasWidth_, atlasHeight_, kMaxAtlas);
    atlas_->name = "font atlas";
    atlas_->SetWrap(TextureWrapMode::Clamp);
    ReserveWhite();
}

void Font::ReserveWhite() {
    // Runs on an empty atlas, where the block always fits and lands at (1, 1).
    Pack(4, 4, whiteX_, whiteY_);
    std::vector<uint8_t> white(4 * 4, 255);
    atlas_->UpdateRegion(whiteX_, whiteY_, 4, 4, white.data());
}

Rect Font::WhiteUv() const {
    // The centre of the block, away from its bilinear edges.
    float sx = static_cast<float>(atlasWidth_), sy = static_cast<float>(atlasHeight_);
    // Covers one texel in the middle of the 4 x 4 block: with whiteX_ at 1 it spans 2.5 to 3.5,
    // while the block spans 1 to 5.
    return {(whiteX_ + 1.5f) / sx, (whiteY_ + 1.5f) / sy, 1.0f / sx, 1.0f / sy};
}

const GlyphInfo& Font::Glyph(char32_t cp, int pixelSize) {
    uint64_t key = Key(cp, pixelSize);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    GlyphInfo g;
    g.advance = pixelSize * 0.5f;
    // Failures are cached too, with half the pixel size as advance and `rendered` false, so they
    // aren't tried again until the atlas is cleared.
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
    // A space has an advance but no bitmap, so it takes no room in the atlas.
    if (g.width > 0 && g.height > 0) {
        int x = 0, y = 0;
        // Ends in every case: the height doubles up to the limit, then one Clear empties the map,
        // and a glyph that still doesn't fit meets the empty check.
        while (!Pack(g.width, g.height, x, y)) {
            if (atlasHeight_ < kMaxAtlas) {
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
        // FreeType rows run top-down; the atlas stores the bottom row first, one alpha byte a texel.
        scratch_.resize(static_cast<size_t>(g.width) * g.height);
        // Row 0 of a 10-row glyph goes to row 9 of the buffer.
        for (int r = 0; r < g.height; ++r) {
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch;
            uint8_t* dst = &scratch_[static_cast<size_t>(g.height - 1 - r) * g.width];
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // One bit a pixel, highest bit first: column 10 is bit 5 of byte 1.
                for (int c = 0; c < g.width; ++c) dst[c] = ((src[c >> 3] >> (7 - (c & 7))) & 1) ? 255 : 0;
            } else {
                std::memcpy(dst, src, static_cast<size_t>(g.width));
            }
        }
        atlas_->UpdateRegion(x, y, g.width, g.height, scratch_.data());
    }
    return glyphs_[key] = g;
}

Rect Font::GlyphUv(const GlyphInfo& g) const {
    float sx = static_cast<float>(atlasWidth_), sy = static_cast<float>(atlasHeight_);
    // Divides by the current size, so a glyph at row 128 moves from 0.5 to 0.25 when the height
    // goes from 256 to 512.
    return {g.atlasX / sx, g.atlasY / sy, g.width / sx, g.height / sy};
}

}  // namespace engine::ui
