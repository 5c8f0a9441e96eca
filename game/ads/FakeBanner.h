#pragma once
// FakeBanner: the game's own placeholder banner for review mode. Its picture element is
// enabled only in review mode; either way it cycles its pictures, one step every 20 s of
// scaled time, starting with the second. A tap opens the store page (setting "FakeBannerURL").
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/serial/Asset.h"
#include "engine/ui/Image.h"

namespace Crashline {

class FakeBanner : public engine::Behaviour {
  public:
    static constexpr float kStepSeconds = 20;
    std::vector<engine::Asset<engine::Sprite>> spriteList;
    engine::Ref<engine::ui::Image> image;
    int spriteID = 0;

    void TouchBanner();

  protected:
    void Start() override;

  private:
    void Step();
};

}  // namespace Crashline
