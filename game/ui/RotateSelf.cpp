/*
 * Turns its object about its own axes every frame, scaled by frame time so the speed is per
 * second.
 */
#include "game/ui/RotateSelf.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(RotateSelf) {
    t.Field("rotateSpeedMax", &RotateSelf::rotateSpeedMax);
}

void RotateSelf::Update() {
    GetTransform()->Rotate(rotateSpeedMax * engine::Time::DeltaTime(), engine::Space::Self);
}

}  // namespace Crashline
