#pragma once
// Texture: an RGBA8 image kept on the CPU. The GPU copy belongs to the renderer's backend,
// which uploads lazily and re-uploads whenever Version() moves on (SetPixels, UpdateRegion,
// filter or wrap changes). The null backend never uploads anything.
//
// Pixel rows are stored bottom row first (row 0 is the bottom of the image), matching the
// engine's bottom-left screen origin and GL texture coordinates; LoadPNG flips on load.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
/// RGBA8: four bytes a texel. Alpha8: one byte a texel, drawn as white with that alpha (the
/// glyph atlas: a quarter of the memory to fill, grow and upload).
enum class TextureFormat { RGBA8, Alpha8 };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
  public:
    /// A w x h texture from tightly packed RGBA8 bytes (bottom row first). A buffer of the
    /// wrong size is padded with transparent black (and logged) rather than read past its end.
    static std::shared_ptr<Texture> FromRGBA(int width, int height, std::vector<uint8_t> rgba);
    /// PNG (or any format stb_image reads) from a file path. nullptr and a warning when the file
    /// is missing or its header is not an image. The pixels are decoded at their first use
    /// (a headless run never decodes what it never draws); a body that then fails to decode is
    /// logged and reads as transparent black.
    static std::shared_ptr<Texture> LoadPNG(const std::string& filePath);
    /// A w x h Alpha8 texture, transparent, with room reserved to grow to `maxHeight` rows in
    /// place (ExtendHeight never moves the pixels below that).
    static std::shared_ptr<Texture> Alpha(int width, int height, int maxHeight);
    /// A shared 1x1 opaque white texture (what a nullptr texture draws as).
    static const std::shared_ptr<Texture>& White();

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerTexel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }
    /// Bottom row first, Width() * Height() * BytesPerTexel() bytes.
    const std::vector<uint8_t>& Pixels() const {
        if (!encoded_.empty()) Decode();
        return pixels_;
    }
    Color GetPixel(int x, int y) const;

    /// Replaces the whole image (the size may change).
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Replaces a w x h block at (x, y) with tightly packed texels of the texture's format.
    /// Parts outside the texture are clipped. Used by the glyph atlas to add glyphs.
    void UpdateRegion(int x, int y, int w, int h, const uint8_t* texels);
    /// Adds transparent rows on top (rows are stored bottom first, so the old ones stay where
    /// they are; within the reserved room nothing is copied).
    void ExtendHeight(int height);

    FilterMode Filter() const { return filter_; }
    void SetFilter(FilterMode f);
    TextureWrapMode Wrap() const { return wrap_; }
    void SetWrap(TextureWrapMode w);

    /// Bumped by every change; the backend compares it with its uploaded copy.
    uint64_t Version() const { return version_; }
    /// Unique per texture for the life of the process (backend cache key).
    uint64_t Id() const { return id_; }
    std::string name;

    Texture();

  private:
    void Decode() const;

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;  // the file, until its pixels are first needed
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;
    uint64_t version_ = 1;
    uint64_t id_ = 0;
};

}  // namespace engine
