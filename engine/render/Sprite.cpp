/*
 * Builds sprites from textures and registers the loaders that let Resources produce textures and
 * sprites from PNG files. The sprite loader reads the PNG, makes a full-image sprite through
 * Create, then lets an optional JSON file of the same name override its members. The loaders are
 * registered during static initialisation, with no explicit call.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Resources.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
    auto s = std::make_shared<Sprite>();
    // An empty or negative rect means the whole texture. The size has to be read here, before the
    // texture pointer is moved away below.
    if (texture && (rect.width <= 0 || rect.height <= 0))
        rect = Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Zero, negative and NaN values all fail the comparison and become 100.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->border = border;
    return s;
}

Rect Sprite::UvRect() const {
    // Without a usable texture the full 0..1 range is returned, which also avoids dividing by
    // zero.
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return Rect(0, 0, 1, 1);
    float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // Pixels become fractions of the texture: a 64 x 32 rect at (128, 0) in a 256 x 128 texture
    // gives (0.5, 0, 0.25, 0.25).
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

namespace {

// Needs exactly n finite numbers. On failure out may already be partly overwritten, so callers use
// it only when this returns true.
bool ReadFloatArray(const nlohmann::json& j, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// The sidecar is optional and hand-edited, so a bad member is skipped with a warning and
// the sprite still loads with that member's default.
void ApplySidecar(Sprite& s, const std::string& file) {
    std::ifstream in(file);
    // No warning here, because a sprite without settings is normal.
    if (!in) return;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json j;
    if (!ReadBoundedJson(text, j, {"render", "sprite settings"}, JsonLimits::File()) || !j.is_object()) {
        Log::Warning("render", "sprite settings \"{}\" are not a JSON object; using defaults", file);
        return;
    }
    // Scratch space shared by the members below; each copies it out only after a successful read.
    float f[4];
    if (j.contains("border")) {
        if (ReadFloatArray(j["border"], f, 4))
            s.border = Vector4{f[0], f[1], f[2], f[3]};
        else
            Log::Warning("render", "sprite settings \"{}\": border must be [left, bottom, right, top]", file);
    }
    if (j.contains("pivot")) {
        if (ReadFloatArray(j["pivot"], f, 2))
            s.pivot = Vector2{f[0], f[1]};
        else
            Log::Warning("render", "sprite settings \"{}\": pivot must be [x, y]", file);
    }
    if (j.contains("rect")) {
        if (ReadFloatArray(j["rect"], f, 4))
            s.rect = Rect(f[0], f[1], f[2], f[3]);
        else
            Log::Warning("render", "sprite settings \"{}\": rect must be [x, y, w, h]", file);
    }
    if (j.contains("pixelsPerUnit")) {
        if (j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0 &&
            std::isfinite(j["pixelsPerUnit"].get<float>()))
            s.pixelsPerUnit = j["pixelsPerUnit"].get<float>();
        else
            Log::Warning("render", "sprite settings \"{}\": pixelsPerUnit must be a positive number", file);
    }
    // Any string other than "Point" selects bilinear, without a warning.
    if (j.contains("filter") && j["filter"].is_string() && s.texture) {
        s.texture->SetFilter(j["filter"].get<std::string>() == "Point" ? FilterMode::Point
                                                                       : FilterMode::Bilinear);
    }
}

// The constant exists for its initialiser, which registers both loaders as a side effect.
const bool registered = [] {
    Resources::RegisterLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
        if (!Resources::Exists(path, ".png")) return nullptr;
        auto t = Texture::LoadPNG(Resources::FilePath(path, ".png"));
        if (t) t->name = path;
        return t;
    });
    Resources::RegisterLoader<Sprite>([](const std::string& path) -> std::shared_ptr<Sprite> {
        if (!Resources::Exists(path, ".png")) return nullptr;
        auto t = Texture::LoadPNG(Resources::FilePath(path, ".png"));
        if (!t) return nullptr;
        t->name = path;
        // Clamping keeps filtering at the sprite's edge from blending in pixels of the opposite
        // side.
        t->SetWrap(TextureWrapMode::Clamp);
        auto s = Sprite::Create(t);
        s->name = path;
        // Applied after Create, so the file's values replace the defaults set there.
        if (Resources::Exists(path, ".json")) ApplySidecar(*s, Resources::FilePath(path, ".json"));
        return s;
    });
    return true;
}();

}  // namespace
}  // namespace engine
