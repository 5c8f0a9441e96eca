/*
 * Builds the mesh of a sprite or plain-coloured rectangle. PopulateMesh takes the local rect, the
 * active sprite's UVs and the draw colour, and by type hands them to Sliced, to Filled or to a
 * single quad. DrawRect may first shrink the rect to the sprite's proportions, for Simple and
 * Filled but not for Sliced. Filled cuts positions and UVs by the same fractions, so a partly
 * filled image uncovers the sprite instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_ENUM(ImageType, Image::Type,
            {{Image::Type::Simple, "Simple"},
             {Image::Type::Sliced, "Sliced"},
             {Image::Type::Filled, "Filled"}});
ENGINE_ENUM(FillMethod, Image::FillMethod,
            {{Image::FillMethod::Horizontal, "Horizontal"},
             {Image::FillMethod::Vertical, "Vertical"},
             {Image::FillMethod::Radial360, "Radial360"}});
ENGINE_COMPONENT(Image) {
    t.Base<Graphic>()
        .Field("sprite", &Image::sprite)
        // "type" names the component itself in scene files, so the image kind is "imageType".
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

std::shared_ptr<Texture> Image::MainTexture() const {
    Sprite* s = ActiveSprite();
    return s ? s->texture : nullptr;
}

void Image::SetNativeSize() {
    Sprite* s = ActiveSprite();
    RectTransform* rt = GetRectTransform();
    if (!s || !rt) return;
    // With both anchors at one point sizeDelta is the whole size, not an amount added to the
    // stretch between them.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = s->Size();
}

Rect Image::DrawRect(const Rect& r) const {
    Sprite* s = ActiveSprite();
    if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    // Fit inside the rect, kept at the pivot's side as the rect itself is.
    float spriteAspect = s->rect.width / s->rect.height;
    float rectAspect = r.width / r.height;
    Rect out = r;
    // The local rect starts at minus pivot times size, so this gives the pivot back as a fraction.
    // A square sprite in a 200 by 100 rect with a centred pivot (x = -100) becomes 100 wide and
    // starts at -100 + 100 * 0.5 = -50.
    Vector2 pivotFrac{r.width != 0 ? -r.x / r.width : 0.5f, r.height != 0 ? -r.y / r.height : 0.5f};
    if (spriteAspect > rectAspect) {
        out.height = r.width / spriteAspect;
        out.y = r.y + (r.height - out.height) * pivotFrac.y;
    } else {
        out.width = r.height * spriteAspect;
        out.x = r.x + (r.width - out.width) * pivotFrac.x;
    }
    return out;
}

void Image::PopulateMesh(UiMesh& mesh) const {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Sprite* s = ActiveSprite();
    Rect uv = s ? s->UvRect() : Rect{0, 0, 1, 1};
    Color c = DrawColor();
    Rect r = rt->GetRect();
    switch (type) {
        case Type::Sliced:
            if (s && s->HasBorder()) return Sliced(mesh, r, uv, c);
            mesh.AddQuad(r, uv, c);
            return;
        case Type::Filled:
            return Filled(mesh, DrawRect(r), uv, c);
        case Type::Simple:
        default:
            mesh.AddQuad(DrawRect(r), uv, c);
            return;
    }
}

void Image::Sliced(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    Sprite* s = ActiveSprite();
    // Borders are sprite pixels; a canvas unit is a reference pixel (100 pixels per unit).
    float unit = 100.0f / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : 100.0f);
    // Border order is left, bottom, right, top. At 200 pixels per unit the scale is 0.5, so a
    // 20-pixel border covers 10 canvas units.
    float l = s->border.x * unit, b = s->border.y * unit, rr = s->border.z * unit, t = s->border.w * unit;
    // A rect smaller than its borders shrinks them in proportion instead of folding over.
    if (l + rr > r.width && l + rr > 0) {
        // Width 30 with borders of 20 and 20 gives k = 0.75: both become 15 and the middle column
        // has no width, so the loop below skips it.
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    float tw = s->texture ? static_cast<float>(s->texture->Width()) : s->rect.width;
    float th = s->texture ? static_cast<float>(s->texture->Height()) : s->rect.height;
    // UVs are fractions of the whole texture, so the border is divided by the texture's size. It
    // is the unscaled border, so a shrunk corner still shows its full piece of the sprite.
    float us[4] = {uv.xMin(), uv.xMin() + s->border.x / tw, uv.xMax() - s->border.z / tw, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + s->border.y / th, uv.yMax() - s->border.w / th, uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            Rect q{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            if (q.width <= 0 || q.height <= 0) continue;
            mesh.AddQuad(q, {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, c);
        }
}

void Image::Filled(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    float fill = Mathf::Clamp01(fillAmount);
    if (fill <= 0.0f || r.width <= 0 || r.height <= 0) return;
    auto uvAt = [&](Vector2 p) {
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect q = r, u = uv;
        bool horizontal = fillMethod == FillMethod::Horizontal;
        bool fromFar = fillOrigin == 1;
        if (horizontal) {
            q.width = r.width * fill;
            u.width = uv.width * fill;
            if (fromFar) {
                // Filling from the far side moves both starts: at fill 0.25 a 200-wide rect draws
                // its last 50 units with the last quarter of the UVs.
                q.x = r.xMax() - q.width;
                u.x = uv.xMax() - u.width;
            }
        } else {
            q.height = r.height * fill;
            u.height = uv.height * fill;
            if (fromFar) {
                q.y = r.yMax() - q.height;
                u.y = uv.yMax() - u.height;
            }
        }
        mesh.AddQuad(q, u, c);
        return;
    }
    if (fill >= 1.0f) {
        mesh.AddQuad(r, uv, c);
        return;
    }
    // Radial: a fan from the centre through the rect's outline, from the origin's direction
    // through every corner the sweep passes to the end angle.
    Vector2 centre = r.Center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    static const float originAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // The remainder of a negative number is negative or zero in C++, so the second step brings it
    // into 0..3: -1 becomes 3, the left side.
    float start = originAngle[((fillOrigin % 4) + 4) % 4];
    float sweep = fill * 360.0f;
    float dir = fillClockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float deg) {
        float a = deg * Mathf::Deg2Rad;
        float dx = std::cos(a), dy = std::sin(a);
        // Distance along the ray to each pair of sides; the nearer one is the outline. A ray
        // parallel to a pair gets a huge distance, so the other pair wins.
        float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        float t = std::min(tx, ty);
        return Vector2{centre.x + dx * t, centre.y + dy * t};
    };
    std::vector<float> steps{0.0f};
    float corners[4] = {std::atan2(hh, hw) * Mathf::Rad2Deg, std::atan2(hh, -hw) * Mathf::Rad2Deg,
                        std::atan2(-hh, -hw) * Mathf::Rad2Deg, std::atan2(-hh, hw) * Mathf::Rad2Deg};
    for (float corner : corners) {
        // Turns each corner into degrees swept from the start. In a square filled clockwise from
        // the bottom at 0.25, the sweep is 90 and the corner at -135 lies at 45, so the steps are
        // 0, 45 and 90. Corners at either end are left out, as they would add triangles without
        // area.
        float s = Mathf::Repeat((corner - start) * dir, 360.0f);
        if (s > 1e-4f && s < sweep - 1e-4f) steps.push_back(s);
    }
    std::sort(steps.begin(), steps.end());
    steps.push_back(sweep);
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre, uvAt(centre), c});
    for (float s : steps) {
        Vector2 p = edgePoint(start + dir * s);
        mesh.vertices.push_back({p, uvAt(p), c});
    }
    // Each pair of neighbouring outline points makes a triangle with the centre, so three steps
    // give two triangles.
    for (uint32_t i = 1; i + 1 < static_cast<uint32_t>(steps.size()) + 1; ++i)
        mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

}  // namespace engine::ui
