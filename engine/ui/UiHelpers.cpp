/*
 * Drives UI elements from code by path or object, through the UiService of the current App. A
 * click is a press followed by a release, and the release is skipped when nothing handled the
 * press.
 */
#include "engine/ui/UiHelpers.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

GameObject* FindByPath(std::string_view path) {
    if (GameObject* g = GameObject::Find(path)) return g;
    size_t slash = path.find('/');
    if (slash == std::string_view::npos) return nullptr;
    // "Canvas/Panel/Button" becomes root "Canvas", then "Panel/Button" searched below it.
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root) return nullptr;
    Transform* t = root->GetTransform()->Find(path.substr(slash + 1));
    return t ? t->GetGameObject() : nullptr;
}

bool Press(GameObject* go) {
    if (!go) return false;
    auto& ui = App::Current().Get<UiService>();
    // The press position is the centre of the element's rect, so the layout must be current.
    ui.LayoutNow();
    return ui.PressObject(go);
}

bool Release(GameObject* go) {
    return go && App::Current().Get<UiService>().ReleaseObject(go);
}

bool Click(GameObject* go) {
    if (!Press(go)) return false;
    return Release(go);
}

bool Click(std::string_view path) {
    GameObject* go = FindByPath(path);
    if (!go) Log::Warning("ui", "no UI element at \"{}\"", path);
    return Click(go);
}

Vector2 ScreenPointOf(GameObject* go) {
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    // Without a RectTransform the result is a default Vector2, not an error.
    if (!rt) return {};
    App::Current().Get<UiService>().LayoutNow();
    return rt->WorldRect().Center();
}

}  // namespace engine::ui
