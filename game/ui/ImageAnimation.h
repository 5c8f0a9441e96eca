#pragma once
// A frame-by-frame sprite sequence on its object's image: every changeTime seconds the next
// sprite of spriteList is shown (and one of the sound sources, picked at random, plays).
// A sequence that does not loop stays on its last frame and keeps re-showing it (with a
// sound) every changeTime. Runs on scaled time.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"

namespace Crashline {

class ImageAnimation : public engine::Behaviour {
  public:
    std::vector<engine::Asset<engine::Sprite>> spriteList = std::vector<engine::Asset<engine::Sprite>>(2);
    float changeTime = 0.3f;  // seconds per frame
    bool isLoop = true;
    bool playAwake = true;  // playing
    int imageID = 0;        // the current frame; the scene's value is the first frame shown
    float currentTime = 0.0f;
    float delayTime = 0.0f;   // start delay; above 0.02 s it replaces startDelay at the first run
    float startDelay = 0.0f;  // what is left of the start delay
    std::vector<engine::Ref<engine::AudioSource>> audioSourceList;

    void Play() { playAwake = true; }
    void Stop() { playAwake = false; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void ShowFrame();
    engine::Ref<engine::ui::Image> image_;
};

}  // namespace Crashline
