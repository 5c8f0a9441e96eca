#pragma once
#include "engine/physics/Joint.h"

namespace engine {

/// Holds the two bodies in their relative pose until it breaks (a bumper, a loose panel).
class FixedJoint : public Joint {};

}  // namespace engine
