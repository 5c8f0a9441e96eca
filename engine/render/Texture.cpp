/*
 * Holds image pixels on the CPU and decodes file images only when their pixels are needed. LoadPNG
 * checks the header and keeps the file's bytes in encoded_; while that is non-empty, pixels_ is
 * not filled yet, so code that touches existing pixels calls Decode first. Edits raise version_ to
 * show that an uploaded copy is stale, while decoding leaves it alone because the image itself has
 * not changed.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The counter is atomic so that textures created on different threads still get distinct ids.
std::atomic<uint64_t> nextTextureId{1};
}

Texture::Texture() : id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, std::vector<uint8_t> rgba) {
    auto t = std::make_shared<Texture>();
    t->SetPixels(width, height, std::move(rgba));
    return t;
}

std::shared_ptr<Texture> Texture::LoadPNG(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int w = 0, h = 0, n = 0;
    // stb_image takes the length as an int, hence the upper bound. Only the header is parsed,
    // which is enough to know Width and Height before any decoding.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n) || w <= 0 ||
        h <= 0) {
        const char* why = bytes.empty() ? "missing or empty" : stbi_failure_reason();
        Log::Warning("render", "cannot read image \"{}\": {}", filePath, why ? why : "unknown");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->encoded_ = std::move(bytes);
    t->name = filePath;
    return t;
}

void Texture::Decode() const {
    // Emptying encoded_ first makes this run once per loaded file, even when decoding fails.
    std::vector<uint8_t> bytes = std::move(encoded_);
    encoded_.clear();
    int w = 0, h = 0, n = 0;
    // The flip flag is per thread and the window icon loader sets it to 0, so it is set again
    // before each decode.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    size_t want = static_cast<size_t>(width_) * height_ * 4;
    // The copy below reads want bytes, so a decoded size that differs from the header's must not
    // reach it.
    if (!data || w != width_ || h != height_) {
        Log::Warning("render", "cannot decode image \"{}\": {}; it draws as transparent black", name,
                     stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        pixels_.assign(want, 0);
    } else {
        pixels_.assign(data, data + want);
    }
    if (data) stbi_image_free(data);
}

std::shared_ptr<Texture> Texture::Alpha(int width, int height, int maxHeight) {
    auto t = std::make_shared<Texture>();
    t->format_ = TextureFormat::Alpha8;
    t->width_ = std::max(width, 0);
    t->height_ = std::max(height, 0);
    t->pixels_.reserve(static_cast<size_t>(t->width_) * static_cast<size_t>(std::max(maxHeight, t->height_)));
    t->pixels_.assign(static_cast<size_t>(t->width_) * t->height_, 0);
    return t;
}

void Texture::ExtendHeight(int height) {
    if (height <= height_) return;
    if (!encoded_.empty()) Decode();
    // The width stays the same, so row offsets hold and resize only appends zeroed rows.
    pixels_.resize(static_cast<size_t>(width_) * height * BytesPerTexel(), 0);
    height_ = height;
    ++version_;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = FromRGBA(1, 1, {255, 255, 255, 255});
        t->name = "white";
        return t;
    }();
    return white;
}

Color Texture::GetPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0) return Color::Clear();
    if (!encoded_.empty()) Decode();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    if (format_ == TextureFormat::Alpha8)
        return Color::FromRGBA32(255, 255, 255, pixels_[static_cast<size_t>(y) * width_ + x]);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromRGBA32(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    size_t want = static_cast<size_t>(width) * height * 4;
    if (rgba.size() != want) {
        Log::Warning("render", "texture {}x{} given {} bytes instead of {}; padding with transparent black",
                     width, height, rgba.size(), want);
        // resize also cuts off surplus bytes when the buffer is too long.
        rgba.resize(want, 0);
    }
    width_ = width;
    height_ = height;
    format_ = TextureFormat::RGBA8;
    // Undecoded file bytes left here would overwrite the new pixels at the next read.
    encoded_.clear();
    pixels_ = std::move(rgba);
    ++version_;
}

void Texture::UpdateRegion(int x, int y, int w, int h, const uint8_t* texels) {
    if (!texels || w <= 0 || h <= 0) return;
    if (!encoded_.empty()) Decode();
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
    if (x0 >= x1 || y0 >= y1) return;
    const size_t bpp = static_cast<size_t>(BytesPerTexel());
    for (int row = y0; row < y1; ++row) {
        // Source rows keep their full width w even when clipped. With x = -2 and w = 5 on a wide
        // enough texture, x0 is 0 and x1 is 3, so each row skips 2 texels and copies 3.
        const uint8_t* src = texels + (static_cast<size_t>(row - y) * w + (x0 - x)) * bpp;
        uint8_t* dst = &pixels_[(static_cast<size_t>(row) * width_ + x0) * bpp];
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * bpp);
    }
    ++version_;
}

void Texture::SetFilter(FilterMode f) {
    if (f != filter_) {
        filter_ = f;
        ++version_;
    }
}

void Texture::SetWrap(TextureWrapMode w) {
    if (w != wrap_) {
        wrap_ = w;
        ++version_;
    }
}

}  // namespace engine
