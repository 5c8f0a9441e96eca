#pragma once
// A frame-by-frame sequence of objects: every changeTime seconds the next object of nodeList
// is shown and all others hidden. Runs on scaled time.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace Crashline {

class NodeAnimation : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::GameObject>> nodeList = std::vector<engine::Ref<engine::GameObject>>(2);
    float changeTime = 0.3f;  // seconds per frame
    bool isLoop = true;       // past the last frame: back to 0, or stay on the last
    bool playAwake = true;    // playing
    int currentID = 0;
    float currentTime = 0.0f;  // time on the current frame
    float startDelay = 0.0f;   // seconds before the first change

    void Play() { playAwake = true; }
    void Stop() { playAwake = false; }

  protected:
    void Update() override;

  private:
    void Show(int id);
};

}  // namespace Crashline
