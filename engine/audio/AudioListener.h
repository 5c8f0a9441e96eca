#pragma once
// AudioListener: the ears of the scene, usually on the main camera. Sounds are not placed in
// space, so the listener carries the global volume and pause of the current App; sources
// play whether or not a listener exists.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    /// Volume over every sound, 0..1 (default 1).
    static float Volume();
    static void SetVolume(float volume);
    /// While paused no sound advances or is heard; one-shots and clips resume where they were.
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace engine
