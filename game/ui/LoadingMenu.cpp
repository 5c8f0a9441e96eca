/*
 * Runs the boot screen's wait and then loads the next scene. Start schedules a fallback call and
 * either takes the finished interface record or subscribes to it; the record then leads to an
 * immediate load or a new wait. The first GotoMainScene call to run wins, because it sets isGo.
 * Update only draws the progress, from startAt_, goAt_ and startProgress_, so a change to the due
 * time has to set these along with the Invoke.
 */
#include "game/ui/LoadingMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "game/services/InterfaceManager.h"
#include "game/ui/AutoLocalization.h"
#include "game/ui/PopupManager.h"

namespace Crashline {

ENGINE_COMPONENT(LoadingMenu) {
    t.Field("sceneName", &LoadingMenu::sceneName)
        .Field("progressFill", &LoadingMenu::progressFill)
        .Field("progressText", &LoadingMenu::progressText)
        .Method("GotoMainScene", &LoadingMenu::GotoMainScene);
}

void LoadingMenu::Start() {
    isGo = false;
    // The system's language, unless the player chose one: a stored choice is kept.
    engine::Localization::ChooseFromSystemIfUnset();
    AutoLocalization::ReflashAll();
    startAt_ = static_cast<float>(engine::Time::Now());
    goAt_ = startAt_ + kFallbackSeconds;
    Invoke("GotoMainScene", kFallbackSeconds);
    if (InterfaceManager* im = InterfaceManager::Instance()) {
        // The record is announced once: a boot screen that starts after it takes the one there.
        if (im->Finished()) {
            HandleonInterfaceFinish(im->tmInterface());
        } else {
            subscribed_ = true;
            // The callback captures this, so it must be removed before the component goes away;
            // passing this as the owner lets Unsubscribe do so.
            im->onInterfaceFinish.Add([this](const TamselInterface& r) { HandleonInterfaceFinish(r); }, this);
        }
    }
}

void LoadingMenu::OnDestroy() {
    Unsubscribe();
}

void LoadingMenu::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (InterfaceManager* im = InterfaceManager::Instance()) im->onInterfaceFinish.RemoveOwner(this);
}

void LoadingMenu::HandleonInterfaceFinish(const TamselInterface& record) {
    if (record.market_reviwed_status == 0) {
        engine::Log::Info("boot", "******************************market_reviwed_status0");
        GotoMainScene();
        return;
    }
    float delay = kDefaultDelaySeconds;
    // Values up to 30 are used as seconds, with negatives raised to 0: 12 waits 12 s, -5 waits 0
    // s, and 31 keeps the default.
    if (record.ctrl_ad_percent <= 30) {
        delay = static_cast<float>(std::max(0, record.ctrl_ad_percent));
        engine::Log::Info("boot", "******************************ctrl_ad_percent{}", record.ctrl_ad_percent);
    }
    engine::Log::Info("boot", "******************************HandleonInterfaceFinish");
    startAt_ = static_cast<float>(engine::Time::Now());
    // The bar goes on from what it shows instead of dropping to zero: restarted at 0.2, half the
    // new wait gives 0.2 + 0.8 * 0.75 = 0.8.
    startProgress_ = progress_;
    goAt_ = startAt_ + delay;
    Invoke("GotoMainScene", delay);
}

void LoadingMenu::GotoMainScene() {
    if (isGo) return;
    Unsubscribe();
    engine::Log::Info("boot", "******************************HandleonInterfaceFinish---");
    if (PopupManager* p = PopupManager::Instance()) {
        p->ShowUpdate();
        p->ShowRate();
    }
    engine::Log::Info("boot", "******************************ShowUpdate");
    isGo = true;
    // With isGo set, Update no longer recalculates this, so the bar stays full until the scene
    // changes.
    progress_ = 1;
    engine::SceneManager::LoadScene(sceneName);
    engine::Log::Info("boot", "******************************EnterScene");
}

void LoadingMenu::Update() {
    if (!isGo) {
        float now = static_cast<float>(engine::Time::Now());
        // The lower limit avoids dividing by zero when the record gives a delay of 0.
        float span = std::max(goAt_ - startAt_, 1e-3f);
        float t = std::clamp((now - startAt_) / span, 0.0f, 1.0f);
        // Eased so the bar moves at once and slows towards its end.
        progress_ = startProgress_ + (1.0f - startProgress_) * (1.0f - (1.0f - t) * (1.0f - t));
    }
    if (engine::ui::Image* fill = progressFill.Get()) fill->fillAmount = progress_;
    if (engine::ui::Text* label = progressText.Get())
        label->text = engine::Localization::Get(kLoadingKey) + " " +
                      std::to_string(static_cast<int>(std::lround(progress_ * 100))) + "%";
}

}  // namespace Crashline
