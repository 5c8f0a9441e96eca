#include "game/compliance/PrivacyCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"
#include "game/compliance/PrivacyPopUp.h"

namespace Crashline {

ENGINE_COMPONENT(PrivacyCanvas) {
    t.Field("canvas", &PrivacyCanvas::canvas);
}

void PrivacyCanvas::Awake() {
    // A first start has no stored language yet: the consent screen speaks the system's.
    engine::Localization::ChooseFromSystemIfUnset();
    if (!canvas) canvas = GetComponent<engine::ui::Canvas>();
    if (canvas) canvas->SetEnabled(false);
}

void PrivacyCanvas::Start() {
    if (canvas) canvas->SetEnabled(true);
    PrivacyPopUp::Show();
    StartCoroutine(WaitForConsent(this));
}

engine::Routine PrivacyCanvas::WaitForConsent(engine::Ref<PrivacyCanvas> self) {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        PrivacyCanvas* c = self.Get();
        if (!c) co_return;
        if (!PrivacyPopUp::HaveAgree()) continue;
        // Consent may have been stored without the popup (no publisher canvas): it is known now.
        PrivacyPopUp::ToAgree();
        if (c->canvas) c->canvas->SetEnabled(false);
        c->EnterLoadingScene();
        co_return;
    }
}

void PrivacyCanvas::EnterLoadingScene() {
    engine::SceneManager::LoadScene(kLoadingSceneIndex);
}

}  // namespace Crashline
