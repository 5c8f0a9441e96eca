/*
 * Exposes the tunable fields of PostProcessLayer to the reflection system, pairing each name with
 * a member pointer.
 */
#include "engine/render/PostProcessLayer.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_COMPONENT(PostProcessLayer) {
    // Each string is independent of the member it names, so renaming a member leaves the reflected
    // name unchanged.
    t.Field("bloom", &PostProcessLayer::bloom)
        .Field("bloomThreshold", &PostProcessLayer::bloomThreshold)
        .Field("bloomIntensity", &PostProcessLayer::bloomIntensity)
        .Field("toneMapping", &PostProcessLayer::toneMapping)
        .Field("exposure", &PostProcessLayer::exposure)
        .Field("vignette", &PostProcessLayer::vignette)
        .Field("vignetteIntensity", &PostProcessLayer::vignetteIntensity)
        .Field("vignetteColor", &PostProcessLayer::vignetteColor);
}

}  // namespace engine
