/*
 * Decides whether a screen point hits an opaque enough part of a raw image. IsRaycastLocationValid
 * turns the point into the rectangle's local space, then into uv, and compares the alpha from
 * SampleBilinear with the threshold. A missing image or empty rectangle refuses the hit, while an
 * unreadable texture accepts it and logs an error once per component.
 */
#include "game/ui/ImageAlphaRaycastFilter.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace Crashline {

ENGINE_COMPONENT(ImageAlphaRaycastFilter) {
    t.Field("alphaHitTestMinimumThreshold", &ImageAlphaRaycastFilter::alphaHitTestMinimumThreshold);
}

void ImageAlphaRaycastFilter::Awake() {
    rawImage_ = GetComponent<engine::ui::RawImage>();
}

bool ImageAlphaRaycastFilter::IsRaycastLocationValid(engine::Vector2 screenPoint) {
    if (alphaHitTestMinimumThreshold <= 0.0f) return true;
    if (alphaHitTestMinimumThreshold > 1.0f) return false;
    // Finds a raw image that was not there yet at Awake.
    if (!rawImage_) rawImage_ = GetComponent<engine::ui::RawImage>();
    engine::ui::RawImage* img = rawImage_.Get();
    engine::ui::RectTransform* rt = img ? img->GetRectTransform() : nullptr;
    if (!rt) return false;

    const engine::Vector2 local = rt->ScreenToLocal(screenPoint);
    const engine::Rect r = rt->GetRect();
    // Keeps the divisions below away from zero and non-finite values out of the integer casts in
    // SampleBilinear.
    if (!std::isfinite(local.x) || !std::isfinite(local.y) || r.width <= 0.0f || r.height <= 0.0f)
        return false;
    // Local coordinates start at the pivot, so adding pivot times size moves the origin to the
    // corner: width 200, pivot 0.5 and local x 50 give (50 + 100) / 200 = 0.75.
    const engine::Vector2 uv{(local.x + rt->pivot().x * r.width) / r.width,
                             (local.y + rt->pivot().y * r.height) / r.height};

    std::shared_ptr<engine::Texture> tex = img->MainTexture();
    // Readable means four elements per pixel, so a 64 x 32 texture must have 8192.
    std::string error;
    if (!tex)
        error = "The raw image has no texture.";
    else if (tex->Width() <= 0 || tex->Height() <= 0 ||
             tex->Pixels().size() !=
                 static_cast<size_t>(tex->Width()) * static_cast<size_t>(tex->Height()) * 4)
        error = "Texture '" + tex->name + "' has no readable pixels.";
    if (!error.empty()) {
        if (!warned_) {
            warned_ = true;
            engine::Log::Error(
                "ui",
                "Using alphaHitTestMinimumThreshold greater than 0 on Graphic whose sprite texture "
                "cannot be read. {} Also make sure to disable sprite packing for this sprite.",
                error);
        }
        return true;
    }
    return SampleBilinear(*tex, uv).a >= alphaHitTestMinimumThreshold;
}

engine::Color ImageAlphaRaycastFilter::SampleBilinear(const engine::Texture& texture, engine::Vector2 uv) {
    const int w = texture.Width();
    const int h = texture.Height();
    if (w <= 0 || h <= 0) return {};
    const bool repeat = texture.Wrap() == engine::TextureWrapMode::Repeat;
    // Brings i into 0..n-1. A C++ remainder keeps the sign of i, hence the second step: i = -1
    // with n = 4 gives (-1 + 4) % 4 = 3 when repeating, and 0 when clamped.
    auto index = [repeat](int i, int n) {
        if (repeat) return ((i % n) + n) % n;
        return i < 0 ? 0 : (i >= n ? n - 1 : i);
    };
    // Pixel centres sit at half-pixel offsets.
    const float x = uv.x * static_cast<float>(w) - 0.5f;
    const float y = uv.y * static_cast<float>(h) - 0.5f;
    // The fractions weigh the next column and row: w = 4 and uv.x = 0.5 give x = 1.5, so columns 1
    // and 2 count equally.
    const float fx = x - std::floor(x);
    const float fy = y - std::floor(y);
    // A bare cast would round -0.5 to 0; floor gives -1, which matches the fraction above.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const engine::Color c00 = texture.GetPixel(index(x0, w), index(y0, h));
    const engine::Color c10 = texture.GetPixel(index(x0 + 1, w), index(y0, h));
    const engine::Color c01 = texture.GetPixel(index(x0, w), index(y0 + 1, h));
    const engine::Color c11 = texture.GetPixel(index(x0 + 1, w), index(y0 + 1, h));
    auto lerp = [](const engine::Color& a, const engine::Color& b, float t) {
        return engine::Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                             a.a + (b.a - a.a) * t};
    };
    return lerp(lerp(c00, c10, fx), lerp(c01, c11, fx), fy);
}

}  // namespace Crashline
