#pragma once
// The settings every tween component gives its tween: scaled time, kept after the end (so it
// can be restarted), repetition that alternates direction, the component's ease and delay.
#include "engine/tween/Tween.h"

namespace Crashline {

inline engine::Tween& ApplyMotion(engine::Tween& t, float delayTime, int loopTimes, engine::Ease ease) {
    return t.SetDelay(delayTime)
        .SetEase(ease)
        .SetLoops(loopTimes, engine::LoopType::Yoyo)
        .SetAutoKill(false)
        .SetUpdate(false);
}

}  // namespace Crashline
