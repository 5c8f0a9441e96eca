#pragma once
// Marks a detachable body part as the car's front or one of its doors (the damage diagram's
// groups); unmarked parts belong to the body.
#include "engine/core/Behaviour.h"

namespace Crashline {

/// The damage diagram's part groups (CarHealthPartUnit::PartType names the same type).
enum class PartType {
    Body = 0,
    Motor = 1,
    CarFont = 2,
    LeftDoor = 3,
    RightDoor = 4,
    LFWheel = 5,
    RFWheel = 6,
    LRWheel = 7,
    RRWheel = 8
};

class CarPartMark : public engine::Behaviour {
  public:
    PartType partType = PartType::Body;
};

}  // namespace Crashline
