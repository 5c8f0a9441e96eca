#pragma once
// FPSShow: the frame-rate readout. It counts frames; whenever at least m_UpdateShowDeltaTime of
// real time has passed since the last reading, the rate becomes the frames counted divided by
// the real time passed, and the count restarts. The reading is drawn as "FPS: " and the
// number, then the frame time, on one line in a 200 x 26 pixel label in the bottom-left corner
// (6 px in, 4 px up), above every other canvas.
//
// Every shipped scene carries one. It is hidden unless the game was started with
// --show-fps; F3 shows or hides it in any scene (the choice holds across scene loads).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace Crashline {

class FPSShow : public engine::Behaviour {
  public:
    /// Real seconds between readings (0.01: about every frame).
    float m_UpdateShowDeltaTime = 0.01f;

    /// Whether the readout is up, in this scene and the next ones.
    static bool Shown();
    static void SetShown(bool shown);
    /// Frames per second at the last reading (0 before the first).
    float Fps() const { return fps_; }
    /// The label's text, "FPS: 59.9  16.7 ms".
    std::string Label() const;

  protected:
    void Awake() override;
    void Update() override;

  private:
    float fps_ = 0;
    int frames_ = 0;
    double lastReading_ = 0;
    engine::Ref<engine::GameObject> canvas_;
    engine::Ref<engine::ui::Text> text_;
};

}  // namespace Crashline
