#include "game/ui/IgnorParentScale.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(IgnorParentScale) {}

void IgnorParentScale::LateUpdate() {
    engine::Transform* tr = GetTransform();
    engine::Transform* parent = tr->Parent();
    if (!parent) return;
    const engine::Vector3 s = parent->LocalScale();
    // Below this an inverse is not a size anyone can see, only an overflow waiting.
    constexpr float kSmallest = 1e-6f;
    if (std::fabs(s.x) < kSmallest || std::fabs(s.y) < kSmallest || std::fabs(s.z) < kSmallest) return;
    tr->SetLocalScale({1.0f / s.x, 1.0f / s.y, 1.0f / s.z});
}

}  // namespace Crashline
