#pragma once
// LoadingMenu: the boot screen. It waits for the switch record so the menu starts with the
// remote switches known, gives the advert layer a short head start, raises the update and rate
// prompts and loads the menu. Without a record the menu loads after 30 s (scaled time).
//   record with market_reviwed_status 0: the menu at once;
//   any other status: after ctrl_ad_percent seconds when that is 30 or less, else after 3 s.
// A record announced before the boot screen started is taken as it starts. The interface
// language follows the system language (Chinese for any Chinese, else English) unless the
// player chose one.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/TamselInterface.h"

namespace Crashline {

class LoadingMenu : public engine::Behaviour {
  public:
    static constexpr float kFallbackSeconds = 30.0f;
    static constexpr float kDefaultDelaySeconds = 3.0f;
    static constexpr const char* kLoadingKey = "正在加载";

    /// The scene loaded when the boot screen ends.
    std::string sceneName = "MenuScene";
    /// The menu has been requested; later calls do nothing.
    bool isGo = false;
    /// The progress display (optional): a filled bar and its caption.
    engine::Ref<engine::ui::Image> progressFill;
    engine::Ref<engine::ui::Text> progressText;

    void HandleonInterfaceFinish(const TamselInterface& record);
    void GotoMainScene();
    /// 0..1: how far the boot screen is on its way to the menu.
    float Progress() const { return progress_; }

  protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();
    float startAt_ = 0;  // scaled seconds when the current stretch began
    float goAt_ = 0;     // scaled seconds when the menu is due
    float startProgress_ = 0;
    float progress_ = 0;
    bool subscribed_ = false;
};

}  // namespace Crashline
