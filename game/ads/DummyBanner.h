#pragma once
// DummyBanner: the dummy adapter's placeholder banner drawn by the game itself. It cycles
// its pictures every `interval` seconds (scaled time); a tap opens the publisher's page.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"

namespace Crashline {

class DummyBanner : public engine::Behaviour {
  public:
    std::vector<engine::Asset<engine::Sprite>> sprites;
    float interval = 5;
    int idx = 0;
    engine::Ref<engine::ui::Image> image;
    float timer = 0;

    void OnClick();

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowCurrent();
};

}  // namespace Crashline
