/*
 * Slides a text banner in and out on the public canvas. Show finds the panel and ToShow moves the
 * pane from the hidden to the shown height; the end of that slide schedules ToBack by its name, so
 * it must stay registered under it. Static initialisation also gives GameTool a handler that shows
 * a tip when a link fails.
 */
#include "game/ui/TipPanel.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/common/GameTool.h"
#include "game/ui/PanelText.h"
#include "game/ui/PublicCanvas.h"
#include "game/ui/SoundManager.h"

namespace Crashline {

ENGINE_COMPONENT(TipPanel) {
    t.Field("showText", &TipPanel::showText)
        .Field("pane", &TipPanel::pane)
        .Field("hidePoint", &TipPanel::hidePoint)
        .Field("showPoint", &TipPanel::showPoint)
        .Method("ToBack", &TipPanel::ToBack);
}

void TipPanel::Show(const std::string& content, float stayTime) {
    PublicCanvas* canvas = PublicCanvas::Ensure();
    if (!canvas) return;
    if (TipPanel* p = canvas->tipPanel.Get()) p->ToShow(content, stayTime);
}

void TipPanel::ToShow(const std::string& content, float backDelay) {
    // A finished ToBack leaves the object inactive, so each show switches it on again.
    GetGameObject()->SetActive(true);
    SetPanelText(showText.Get(), content);
    SoundManager::PlayCheckPoint();
    engine::Transform* p = pane.Get();
    if (!p || !hidePoint || !showPoint) return;
    // A slide still running on the pane would fight the new one over its height.
    engine::Tween::Kill(p);
    engine::Vector3 at = p->LocalPosition();
    at.y = hidePoint->LocalPosition().y;
    p->SetLocalPosition(at);
    // The callback runs after this method has returned, so it holds a Ref and tests it before use.
    engine::Ref<TipPanel> self(this);
    engine::DOLocalMoveY(p, showPoint->LocalPosition().y, kSlideSeconds)
        .SetEase(engine::Ease::InSine)
        .OnComplete([self, backDelay] {
            // The stay counts from the end of the slide: with Show's default of 2 s, ToBack starts
            // about 2.3 s after the call.
            if (TipPanel* t = self.Get()) t->Invoke("ToBack", backDelay);
        });
}

void TipPanel::ToBack() {
    engine::Transform* p = pane.Get();
    if (!p || !hidePoint) {
        GetGameObject()->SetActive(false);
        return;
    }
    engine::Ref<TipPanel> self(this);
    engine::DOLocalMoveY(p, hidePoint->LocalPosition().y, kSlideSeconds)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([self] {
            // Switched off only now, as an earlier switch would hide the slide itself.
            if (TipPanel* t = self.Get()) t->GetGameObject()->SetActive(false);
        });
}

bool TipPanel::OpenLink(std::string_view url) {
    return GameTool::OpenLink(url);
}

namespace {
// The libraries below this one open their links through GameTool; a failure shows here.
const bool g_linkTip = [] {
    GameTool::SetLinkFailedHandler([] { TipPanel::Show(TipPanel::kLinkFailedKey, 3.0f); });
    return true;
}();
}  // namespace

}  // namespace Crashline
