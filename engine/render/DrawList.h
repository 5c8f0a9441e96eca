#pragma once
// What one frame draws, gathered from the components before any backend runs. Building it
// is plain CPU work, so sorting, culling and the shadow-light choice are the same (and
// testable) whatever backend draws the result.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostProcessLayer.h"

namespace engine {

class MeshRenderer;
class ParticleSystem;
struct RenderEnvironment;
struct RenderSettings;
class OverlayBatch;

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    const Material* material = nullptr;
    PipelineState state;
    Matrix4x4 model;
    /// Squared distance from the camera to the centre of the world bounds.
    float distanceSq = 0;
    bool receiveShadows = true;
    bool twoSidedShadows = false;
    const MeshRenderer* renderer = nullptr;
};

struct ParticleVertex {
    Vector3 position;
    float u, v;
    Color color;
};

struct LightData {
    LightType type = LightType::Directional;
    Vector3 direction{0, -1, 0};  // travel direction (directional)
    Vector3 position;
    Color color{1, 1, 1, 1};  // colour x intensity
    float range = 10;
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1;
    float shadowBias = 0.05f;
};

/// The settings of a camera's enabled post-processing layer, copied for the frame.
struct PostSettings {
    bool bloom = false;
    float bloomThreshold = 0.9f;
    float bloomIntensity = 0.4f;
    bool toneMapping = false;
    float exposure = 1.0f;
    bool vignette = false;
    float vignetteIntensity = 0.3f;
    Color vignetteColor{0, 0, 0, 1};
};

struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 position;
    Vector3 forward;
    Rect pixelRect;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    float nearClip = 0.3f, farClip = 1000, fieldOfView = 60, aspect = 1;
    bool postProcess = false;
    PostSettings post;
    std::vector<DrawItem> items;                    // sorted for drawing
    std::vector<ParticleVertex> alphaParticles;     // triangles, back to front
    std::vector<ParticleVertex> additiveParticles;  // triangles
};

struct ShadowPass {
    bool active = false;
    LightShadows mode = LightShadows::None;
    Matrix4x4 lightViewProjection;
    /// Metres one shadow-map texel covers (receivers sample a little along their normal by it).
    float texelSize = 0.05f;
    /// Texels along a side of the square map this frame (ShadowMapSizeFor).
    int mapSize = 2048;
    std::vector<DrawItem> casters;
};

struct FrameData {
    int width = 0, height = 0;
    std::vector<CameraView> views;
    std::vector<LightData> lights;  // directional first
    ShadowPass shadow;
    const RenderEnvironment* environment = nullptr;
    const OverlayBatch* overlay = nullptr;
    bool timePasses = false;
};

/// Opaque queues first (front to back), then transparent queues, each sorted back to front.
/// Stable, so equal keys keep their submission order.
void SortDrawItems(std::vector<DrawItem>& items);

/// Draw items of the renderers a camera sees: enabled on active objects, layer in the mask,
/// inside the view frustum, with a mesh. One item per submesh. Materials missing from a slot
/// draw with the engine's default material. Sorted.
std::vector<DrawItem> CollectDrawItems(const std::vector<MeshRenderer*>& renderers, uint32_t cullingMask,
                                       Vector3 cameraPosition, const Matrix4x4* viewProjection);

/// The shadow map follows the picture: the power of two nearest its longer side, at least
/// 1024 texels and at most `configured`. A 2048 map behind a 720p picture costs four times the
/// fill of a 1024 one for edges no one can tell apart.
int ShadowMapSizeFor(int width, int height, int configured);

/// The directional light that casts this frame's shadows: the most intense enabled one
/// whose shadows are not None; nullptr when none.
const Light* ShadowLight(const std::vector<Light*>& lights);

/// Everything the backend needs for one frame at `width` x `height` pixels.
FrameData BuildFrame(const std::vector<Camera*>& camerasInOrder, const std::vector<MeshRenderer*>& renderers,
                     const std::vector<Light*>& lights, const std::vector<ParticleSystem*>& particles,
                     const RenderEnvironment& environment, const RenderSettings& settings,
                     const OverlayBatch& overlay, int width, int height);

/// The engine's default material (opaque white "Standard"), for renderers without one.
const Material& DefaultMaterial();

}  // namespace engine
