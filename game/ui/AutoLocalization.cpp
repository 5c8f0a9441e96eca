#include "game/ui/AutoLocalization.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/localization/Localization.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(AutoLocalization) {
    t.Field("text", &AutoLocalization::text)
        .Field("key", &AutoLocalization::key)
        .Field("isUpdate", &AutoLocalization::isUpdate);
}

namespace {
constexpr float kSecondRefresh = 0.01f;  // after the texts other components set in their first frame
constexpr float kUpdateRefresh = 0.5f;
}  // namespace

void AutoLocalization::Start() {
    if (!text) text = GetComponent<engine::ui::Text>();
    if (!text) {
        engine::Object::Destroy(this);
        return;
    }
    if (!keyGiven_) key = text->text;
    Reflash();
    Invoke("ReflashAgain", kSecondRefresh, [this] { Reflash(); });
}

void AutoLocalization::Reflash() {
    if (engine::ui::Text* label = text.Get()) label->text = engine::Localization::Get(key);
    if (isUpdate) ScheduleUpdate();
}

void AutoLocalization::ScheduleUpdate() {
    // One refresh chain per label, however often Reflash runs in between.
    CancelInvoke("ReflashUpdate");
    Invoke("ReflashUpdate", kUpdateRefresh, [this] { Reflash(); });
}

void AutoLocalization::ReflashAll() {
    std::vector<AutoLocalization*> all = All();  // a copy: refreshing never changes the list, but be safe
    for (AutoLocalization* a : all) a->Reflash();
}

void AutoLocalization::ResetKey(engine::ui::Text* label, const std::string& newKey) {
    if (!label) return;
    AutoLocalization* a = label->GetGameObject()->GetComponent<AutoLocalization>();
    if (!a) return;
    a->key = newKey;
    a->keyGiven_ = true;
    if (!a->text) a->text = label;
    a->Reflash();
}

}  // namespace Crashline
