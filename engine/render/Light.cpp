/*
 * Ties lights to the rest of the engine: their settings are exposed by name for scene files, and
 * RenderService's list follows each enable and disable. The direction is read from the transform
 * on each call, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Reflect.h"

namespace engine {

ENGINE_ENUM(LightType, LightType, {{LightType::Directional, "Directional"}, {LightType::Point, "Point"}});
ENGINE_ENUM(LightShadows, LightShadows,
            {{LightShadows::None, "None"}, {LightShadows::Hard, "Hard"}, {LightShadows::Soft, "Soft"}});

ENGINE_COMPONENT(Light) {
    // "type" names the component itself in scene files, so the light kind is "lightType".
    t.Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowBias", &Light::shadowBias);
}

// Without a transform the world's forward is returned, so callers get a real direction.
Vector3 Light::Direction() const {
    return GetTransform() ? GetTransform()->Forward() : Vector3::Forward();
}

void Light::OnEnable() {
    if (App* app = App::TryCurrent()) app->Get<RenderService>().Register(this);
}

void Light::OnDisable() {
    if (App* app = App::TryCurrent())
        if (auto* rs = app->Find<RenderService>()) rs->Unregister(this);
}

}  // namespace engine
