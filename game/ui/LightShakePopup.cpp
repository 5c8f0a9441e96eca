/*
 * Flashes an image by activating its object, starting a fade and scheduling the hide; a flash may
 * be restarted while one is running.
 */
#include "game/ui/LightShakePopup.h"

#include "engine/core/GameObject.h"
#include "engine/serial/Reflect.h"
#include "engine/tween/FadeTweens.h"
#include "game/ui/PublicCanvas.h"

namespace Crashline {

ENGINE_COMPONENT(LightShakePopup) {
    t.Field("lightShake", &LightShakePopup::lightShake).Method("Hide", &LightShakePopup::Hide);
}

void LightShakePopup::Show() {
    PublicCanvas* canvas = PublicCanvas::Ensure();
    if (!canvas) return;
    if (LightShakePopup* p = canvas->lightShakePopup.Get()) p->ToShow();
}

void LightShakePopup::ToShow() {
    GetGameObject()->SetActive(true);
    if (engine::ui::Image* img = lightShake.Get()) {
        engine::Tween::Kill(img);
        engine::Color c = img->color;
        c.a = 0.5f;
        img->color = c;
        engine::DOFade(img, 0.0f, kFadeSeconds).SetEase(engine::Ease::InQuad).SetAutoKill(false);
    }
    // Drops the hide left by an earlier flash: one restarted at 0.5 s would otherwise vanish at
    // 0.8 s instead of 1.3 s.
    CancelInvoke("Hide");
    Invoke("Hide", kFadeSeconds);
}

void LightShakePopup::Hide() {
    GetGameObject()->SetActive(false);
}

}  // namespace Crashline
