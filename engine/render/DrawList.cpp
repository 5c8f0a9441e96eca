/*
 * Gathers cameras, renderers, lights and particles into one FrameData that a backend can draw. For
 * each camera, BuildFrame computes the matrices, has CollectDrawItems cull and sort the meshes,
 * and turns particles into camera-facing quads. It then picks one directional light, fits a shadow
 * box around one view and collects the casters inside that box. Items hold plain pointers to
 * materials and renderers, and the frame points at the caller's environment and overlay, so these
 * must outlive its use.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderService.h"

namespace engine {

// Built on the first call and kept for the rest of the program, so draw items can hold its
// address.
const Material& DefaultMaterial() {
    static const Material m = [] {
        Material d("Standard");
        d.name = "Default-Material";
        d.SetColor(Color{0.8f, 0.8f, 0.8f, 1});
        return d;
    }();
    return m;
}

// Within a queue, squared distances 9 and 4 come out as 4, 9 when opaque and 9, 4 when
// transparent. The comparisons must stay strict, since the sort needs equal items to compare as
// false both ways.
void SortDrawItems(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
        // Transparent surfaces blend over what is behind them, so the far ones go first;
        // opaque ones go near first so the depth test rejects hidden pixels early.
        if (a.state.Transparent()) return a.distanceSq > b.distanceSq;
        return a.distanceSq < b.distanceSq;
    });
}

namespace {

// Six planes taken from the rows of a view-projection matrix, with their positive side facing
// inwards. Whatever space the matrix maps from is the space the bounds must be in, here world
// space.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        auto row = [&](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
        Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto add = [](Vector4 a, Vector4 b, float s) {
            return Vector4{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        };
        // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus row 0 gives x
        // + w >= 0, and row 3 minus row 0 gives w - x >= 0.
        planes[0] = add(r3, r0, 1);
        planes[1] = add(r3, r0, -1);
        planes[2] = add(r3, r1, 1);
        planes[3] = add(r3, r1, -1);
        planes[4] = add(r3, r2, 1);
        planes[5] = add(r3, r2, -1);
    }
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            // d is the centre's signed distance and r the box's reach towards the plane. The
            // planes are not normalised, but both values carry the same factor, so the sign of the
            // sum holds. With plane x >= 0 and centre x = -2, an extent of 3 gives 1 and stays,
            // while an extent of 1 gives -1 and is culled.
            float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
            float r = std::abs(p.x) * b.extents.x + std::abs(p.y) * b.extents.y + std::abs(p.z) * b.extents.z;
            if (d + r < 0) return false;
        }
        // A box near a frustum corner can pass all six tests and still be out of view. That costs
        // a needless draw but never drops a visible mesh.
        return true;
    }
};

bool Drawable(const MeshRenderer* r) {
    return r && r->Enabled() && r->GetGameObject()->ActiveInHierarchy();
}

}  // namespace

// A null viewProjection turns frustum culling off; the other filters still apply.
std::vector<DrawItem> CollectDrawItems(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask,
                                       Vector3 cameraPosition, const Matrix4x4* viewProjection) {
    std::vector<DrawItem> items;
    std::optional<Frustum> frustum;
    if (viewProjection) frustum.emplace(*viewProjection);
    for (MeshRenderer* r : renderers) {
        // ShadowsOnly renderers stay out of the picture here, yet BuildFrame still takes them as
        // casters.
        if (!Drawable(r) || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        int layer = r->GetGameObject()->Layer();
        // The range test comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined. Layer 5 tests bit 0x20.
        if (layer < 0 || layer > 31 || !(cullingMask & (1u << layer))) continue;
        MeshFilter* f = r->Filter();
        auto mesh = f ? f->GetMesh() : nullptr;
        if (!mesh || mesh->indices.empty()) continue;
        const Matrix4x4& model = r->GetTransform()->LocalToWorldMatrix();
        Bounds wb = mesh->GetBounds().Transformed(model);
        if (frustum && !frustum->Visible(wb)) continue;
        // Measured once per renderer, so its submeshes tie on distance and the stable sort keeps
        // them in submesh order within a queue.
        float d2 = (wb.center - cameraPosition).SqrMagnitude();
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const Material* m = r->DrawnMaterial(s);
            if (!m) m = &DefaultMaterial();
            DrawItem it;
            it.mesh = mesh;
            it.subMesh = s;
            it.material = m;
            // The state must be filled in before sorting, which reads the queue and transparency
            // from it.
            it.state = PipelineStateFor(*m);
            it.model = model;
            it.distanceSq = d2;
            it.receiveShadows = r->receiveShadows;
            it.renderer = r;
            items.push_back(std::move(it));
        }
    }
    SortDrawItems(items);
    return items;
}

// Doubles from 1024 while the next size is strictly nearer the longer side. For 1920, 2048 is off
// by 128 and 1024 by 896, so it moves up; 4096 is off by 2176, so it stops at 2048. A tie such as
// 1536 keeps the smaller size.
int ShadowMapSizeFor(int width, int height, int configured) {
    int longer = std::max(width, height);
    int size = 1024;
    while (size < 8192 && std::abs(size * 2 - longer) < std::abs(size - longer)) size *= 2;
    // The configured cap can bring the size below 1024: 512 gives 512, while 100 is raised to 256.
    return std::clamp(std::min(size, configured), 256, 8192);
}

const Light* ShadowLight(const std::vector<Light*>& lights) {
    const Light* best = nullptr;
    for (const Light* l : lights) {
        if (!l->IsActiveAndEnabled() || l->type != LightType::Directional ||
            l->shadows == LightShadows::None || l->intensity <= 0)
            continue;
        // The strict comparison lets the first of equally bright lights win, so the choice does
        // not flicker between them while the list order holds.
        if (!best || l->intensity > best->intensity) best = l;
    }
    return best;
}

namespace {

// An orthographic box along the light that holds the part of the camera's view within the
// shadow distance. Its centre snaps to whole shadow-map texels so shadow edges stay still
// while the camera moves.
Matrix4x4 LightViewProjection(const CameraView& cam, Vector3 lightDir, float shadowDistance, int mapSize,
                              float& texelOut) {
    // Shadow texels are spent on the shadow distance only, even when the far plane is much further
    // away.
    float farD = std::min(cam.farClip, shadowDistance);
    float th = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 farCorner{farD * th * cam.aspect, farD * th, farD};
    float midD = farD * 0.5f;
    // The radius of a sphere around the middle of the view's depth that reaches the far corners.
    // It does not depend on where the camera looks, so turning leaves the box and texel size
    // unchanged. With depth 50, a 60 degree view and aspect 1, the corner is (28.87, 28.87, 50)
    // and the radius about 47.9.
    float radius = (farCorner - Vector3{0, 0, midD}).Magnitude();
    Vector3 center = cam.position + cam.forward * midD;

    // A light pointing almost straight up or down is nearly parallel to the usual up vector, which
    // would leave the rotation undefined, so forward takes its place.
    Quaternion rot =
        Quaternion::LookRotation(lightDir, std::abs(lightDir.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    Quaternion inv = Quaternion::Inverse(rot);
    float texel = 2 * radius / static_cast<float>(std::max(mapSize, 1));
    texelOut = texel;
    // Snapping happens in the light's own axes, where x and y run along the map's texels. With a
    // texel of 0.05, x = 1.23 becomes 1.20. Depth along z is left alone because it does not shift
    // the texel grid.
    Vector3 local = inv * center;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    center = rot * local;

    // Casters well outside the view (a tall wall behind the camera) still throw shadows into
    // it, so the box reaches far back towards the light.
    float back = radius + 200.0f;
    // The eye sits back by the radius plus 200 metres, and the far plane lies another radius
    // beyond the centre, so the depth range covers the whole sphere.
    Vector3 eye = center - lightDir * back;
    Matrix4x4 view = Matrix4x4::Rotate(inv) * Matrix4x4::Translate(-eye);
    Matrix4x4 proj = Matrix4x4::Orthographic(-radius, radius, -radius, radius, 0.1f, back + radius);
    return proj * view;
}

// Writes two triangles per particle. Alpha quads are kept whole with their squared distance,
// because BuildFrame must sort them across systems; additive ones go straight to the output, since
// a sum does not depend on order.
void AddBillboards(const ParticleSystem& ps, const CameraView& cam, Vector3 right, Vector3 up,
                   std::vector<std::pair<float, std::array<ParticleVertex, 6>>>& alphaQuads,
                   std::vector<ParticleVertex>& additive) {
    for (const Particle& p : ps.Particles()) {
        float s = ps.SizeOf(p) * 0.5f;
        Color c = ps.ColorOf(p);
        float a = p.rotation * Mathf::Deg2Rad;
        // Turns the quad's axes within the camera plane, each scaled to half the particle's size.
        // At 90 degrees r points along up and u along minus right.
        Vector3 r = right * (std::cos(a) * s) + up * (std::sin(a) * s);
        Vector3 u = up * (std::cos(a) * s) - right * (std::sin(a) * s);
        // The particle shader fades by distance from the uv centre; squares keep every corner
        // at the centre, so nothing fades.
        float lo = ps.squareParticles ? 0.5f : 0.0f, hi = ps.squareParticles ? 0.5f : 1.0f;
        ParticleVertex v0{p.position - r - u, lo, lo, c}, v1{p.position - r + u, lo, hi, c};
        ParticleVertex v2{p.position + r + u, hi, hi, c}, v3{p.position + r - u, hi, lo, c};
        std::array<ParticleVertex, 6> q{v0, v1, v2, v0, v2, v3};
        if (ps.additive)
            additive.insert(additive.end(), q.begin(), q.end());
        else
            alphaQuads.push_back({(p.position - cam.position).SqrMagnitude(), q});
    }
}

}  // namespace

FrameData BuildFrame(const std::vector<Camera*>& camerasInOrder, const std::vector<MeshRenderer*>& renderers,
                     const std::vector<Light*>& lights, const std::vector<ParticleSystem*>& particles,
                     const RenderEnvironment& environment, const RenderSettings& settings,
                     const OverlayBatch& overlay, int width, int height) {
    FrameData f;
    f.width = width;
    f.height = height;
    f.environment = &environment;
    f.overlay = &overlay;
    f.timePasses = settings.timePasses;

    for (const Light* l : lights) {
        if (!l->IsActiveAndEnabled() || l->intensity <= 0) continue;
        LightData d;
        d.type = l->type;
        d.direction = l->Direction().Normalized();
        d.position = l->GetTransform()->Position();
        // Intensity is folded into the colour, so the backend must not apply it again. Alpha is
        // then put back to 1 because it is not part of the brightness.
        d.color = Color(l->color.r, l->color.g, l->color.b, 1) * l->intensity;
        d.color.a = 1;
        d.range = l->range;
        d.shadows = l->shadows;
        d.shadowStrength = Mathf::Clamp01(l->shadowStrength);
        d.shadowBias = l->shadowBias;
        f.lights.push_back(d);
    }
    // Moves directional lights to the front and, being stable, keeps the given order within each
    // group.
    std::stable_sort(f.lights.begin(), f.lights.end(), [](const LightData& a, const LightData& b) {
        return a.type == LightType::Directional && b.type != LightType::Directional;
    });

    for (Camera* c : camerasInOrder) {
        CameraView v;
        Transform* t = c->GetTransform();
        v.view = c->WorldToCameraMatrix();
        v.projection = c->ProjectionMatrix();
        v.position = t->Position();
        v.forward = t->Forward();
        Rect n = c->rect;
        float x0 = Mathf::Clamp01(n.x), y0 = Mathf::Clamp01(n.y);
        float x1 = Mathf::Clamp01(n.x + n.width), y1 = Mathf::Clamp01(n.y + n.height);
        v.pixelRect = Rect(std::round(x0 * width), std::round(y0 * height), std::round((x1 - x0) * width),
                           std::round((y1 - y0) * height));
        // Views without pixels are dropped here, before the aspect ratio divides by the height.
        if (v.pixelRect.width <= 0 || v.pixelRect.height <= 0) continue;
        v.clearFlags = c->clearFlags;
        v.background = c->backgroundColor;
        v.nearClip = c->nearClipPlane;
        v.farClip = c->farClipPlane;
        v.fieldOfView = c->fieldOfView;
        v.aspect = v.pixelRect.width / v.pixelRect.height;
        if (auto* pp = c->GetComponent<PostProcessLayer>(); pp && pp->Enabled()) {
            v.postProcess = true;
            // Filled by position, so this order must match the fields of PostSettings. Swapping
            // two floats would still compile and mix up the effects.
            v.post = {pp->bloom,    pp->bloomThreshold, pp->bloomIntensity,    pp->toneMapping,
                      pp->exposure, pp->vignette,       pp->vignetteIntensity, pp->vignetteColor};
        }
        Matrix4x4 vp = v.projection * v.view;
        v.items = CollectDrawItems(renderers, c->cullingMask, v.position, &vp);

        Vector3 right = t->Right(), up = t->Up();
        // One list for all systems, so that particles of overlapping systems blend in true depth
        // order and not system by system.
        std::vector<std::pair<float, std::array<ParticleVertex, 6>>> quads;
        for (ParticleSystem* ps : particles) {
            if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
            int layer = ps->GetGameObject()->Layer();
            if (layer < 0 || layer > 31 || !(c->cullingMask & (1u << layer))) continue;
            AddBillboards(*ps, v, right, up, quads, v.additiveParticles);
        }
        std::stable_sort(quads.begin(), quads.end(), [](auto& a, auto& b) { return a.first > b.first; });
        for (auto& q : quads)
            v.alphaParticles.insert(v.alphaParticles.end(), q.second.begin(), q.second.end());
        f.views.push_back(std::move(v));
    }

    // Without a casting light or a view, the shadow pass keeps its inactive defaults. The view
    // check also makes front() valid below.
    if (const Light* sl = ShadowLight(lights); sl && !f.views.empty()) {
        // Shadows follow the main camera when it is drawn, else the first camera.
        const CameraView* focus = &f.views.front();
        if (Camera* main = Camera::Main())
            for (size_t i = 0; i < camerasInOrder.size() && i < f.views.size(); ++i)
                if (camerasInOrder[i] == main) focus = &f.views[i];
        f.shadow.active = true;
        f.shadow.mode = sl->shadows;
        f.shadow.mapSize = ShadowMapSizeFor(width, height, settings.shadowMapSize);
        f.shadow.lightViewProjection =
            LightViewProjection(*focus, sl->Direction().Normalized(), settings.shadowDistance,
                                f.shadow.mapSize, f.shadow.texelSize);
        // Casters are culled against the light's box, not the camera's frustum, so objects outside
        // the picture can still throw shadows into it. The cameras' culling masks play no part
        // here.
        Frustum lf(f.shadow.lightViewProjection);
        for (MeshRenderer* r : renderers) {
            if (!Drawable(r) || r->shadowCastingMode == ShadowCastingMode::Off) continue;
            MeshFilter* mf = r->Filter();
            auto mesh = mf ? mf->GetMesh() : nullptr;
            if (!mesh || mesh->indices.empty()) continue;
            const Matrix4x4& model = r->GetTransform()->LocalToWorldMatrix();
            if (!lf.Visible(mesh->GetBounds().Transformed(model))) continue;
            // One caster per submesh: a see-through part casts nothing and a cut-out part
            // casts the shape of its texture's alpha.
            for (int s = 0; s < mesh->SubMeshCount(); ++s) {
                const Material* m = r->DrawnMaterial(s);
                if (!m) m = &DefaultMaterial();
                PipelineState st = PipelineStateFor(*m);
                if (st.Transparent()) continue;
                // Casters keep distanceSq at 0 and stay in renderer order, as they are not sorted.
                DrawItem it;
                it.mesh = mesh;
                it.subMesh = s;
                it.material = m;
                it.state = st;
                it.model = model;
                it.twoSidedShadows = r->shadowCastingMode == ShadowCastingMode::TwoSided;
                it.renderer = r;
                f.shadow.casters.push_back(std::move(it));
            }
        }
    }
    return f;
}

}  // namespace engine
