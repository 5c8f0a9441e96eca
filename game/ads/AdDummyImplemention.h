#pragma once
// The adapter that shows nothing: it serves every placement in review mode and whenever no
// network qualifies. When made it places the "DummyBanner" placeholder under `parent`,
// hidden; its banner flag keeps the placeholder hidden whatever is written.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ads/AdInterface.h"

namespace engine {
class Transform;
}

namespace Crashline {

class AdDummyImplemention : public AdInterface {
  public:
    static constexpr const char* kTemplate = "Protos/SDK/DummyBanner";
    explicit AdDummyImplemention(engine::Transform* parent = nullptr);
    ~AdDummyImplemention() override;
    void SetShowBanner(bool value) override;
    bool isInterstitialLoaded() override { return false; }
    const char* Name() const override { return "AdDummyImplemention"; }
    engine::GameObject* Placeholder() const { return placeholder_.Get(); }

  private:
    engine::Ref<engine::GameObject> placeholder_;
};

}  // namespace Crashline
