/*
 * Draws an alert as an in-game dialog built from UI objects on a canvas of its own. Present builds
 * the tree and files its root under the alert's tag. A button press sends a "tag,button" text into
 * the base class's Reply, and Dismiss looks the dialog up by tag, destroys it and drops the entry.
 * The map of open dialogs is the state these steps share, and its size also sets the drawing order
 * of the next dialog.
 */
#include "engine/sdk/DesktopNativeAlert.h"

#include <string>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ui::RectTransform;

GameObject* Element(const std::string& name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    // Passing false keeps the position and size set above as values relative to the parent,
    // instead of recomputing them to hold the world position.
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
}

ui::Text* Label(GameObject* go, const std::string& text, int size, Color color) {
    auto* t = go->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 18;
    t->resizeTextMaxSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    // Text is left out of raycasts, so a press on a caption lands on the image beneath it.
    t->raycastTarget = false;
    auto* outline = go->AddComponent<ui::Outline>();
    outline->effectColor = {0, 0, 0, 0.8f};
    outline->effectDistance = {2, -2};
    return t;
}

GameObject* DialogButton(GameObject* panel, const std::string& name, const std::string& caption, Vector2 pos,
                         Color face) {
    GameObject* go = Element(name, panel, pos, {340, 120});
    auto* img = go->AddComponent<ui::Image>();
    img->color = face;
    go->AddComponent<ui::Button>();
    GameObject* label = Element("Text", go, {}, {320, 110});
    Label(label, caption, 44, Color::White());
    return go;
}

}  // namespace

GameObject* DesktopNativeAlert::Dialog(int tag) const {
    auto it = dialogs_.find(tag);
    return it == dialogs_.end() ? nullptr : it->second.Get();
}

void DesktopNativeAlert::Present(const AlertRequest& request) {
    GameObject* root = GameObject::Create("NativeAlert" + std::to_string(request.tag));
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<ui::Canvas>();
    // The new dialog is not in the map yet, so the first gets 29500 and one opened while two are
    // up gets 29502.
    canvas->sortingOrder = kSortingOrder + static_cast<int>(dialogs_.size());
    auto* scaler = root->AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<ui::GraphicRaycaster>();
    GameObject::DontDestroyOnLoad(root);

    // The shade takes every press behind the dialog, as a system alert does.
    GameObject* shade = Element("Shade", root, {}, {0, 0});
    shade->GetComponent<RectTransform>()->Stretch();
    shade->AddComponent<ui::Image>()->color = {0, 0, 0, 0.55f};

    GameObject* panel = Element("Panel", root, {}, {1000, 600});
    panel->AddComponent<ui::Image>()->color = {0.93f, 0.94f, 0.96f, 1};
    GameObject* bar = Element("TitleBar", panel, {0, 240}, {1000, 120});
    bar->AddComponent<ui::Image>()->color = {0.16f, 0.45f, 0.85f, 1};
    Label(Element("Title", bar, {}, {940, 110}), request.title, 52, Color::White());
    float messageY = 30;
    if (request.fiveStars) {
        Label(Element("Stars", panel, {0, 120}, {600, 90}), "★★★★★", 72, {1.0f, 0.78f, 0.16f, 1});
        messageY = 10;
    }
    ui::Text* message = Label(Element("Message", panel, {0, messageY}, {900, 200}), request.message, 42,
                              {0.1f, 0.12f, 0.18f, 1});
    // Label adds a dark outline meant for light text; the message is dark on a light panel, so its
    // outline is switched off.
    if (auto* outline = message->GetGameObject()->GetComponent<ui::Outline>()) outline->SetEnabled(false);

    // The click handlers run after Present has returned, so they copy the tag rather than refer to
    // `request`. For tag 300, OK answers "300,1" and Cancel "300,0".
    const int tag = request.tag;
    // An empty cancel caption means a one-button alert with OK at x 0. With two buttons the
    // centres are 400 apart and each is 340 wide, which leaves a gap of 60.
    bool two = !request.cancelButton.empty();
    NativeAlert* self = this;
    GameObject* ok = DialogButton(panel, "OK", request.okButton.empty() ? "OK" : request.okButton,
                                  {two ? 200.0f : 0.0f, -200}, {0.16f, 0.62f, 0.3f, 1});
    ok->GetComponent<ui::Button>()->onClick.Add([self, tag] { self->Reply(std::to_string(tag) + ",1"); });
    // The back key answers the alert as a phone's does, with its second button (its only one
    // when it has one), and goes no further: it must not also open the game's quit prompt
    // behind it.
    ok->GetComponent<ui::Button>()->back = !two;
    if (two) {
        GameObject* cancel =
            DialogButton(panel, "Cancel", request.cancelButton, {-200, -200}, {0.45f, 0.5f, 0.58f, 1});
        cancel->GetComponent<ui::Button>()->onClick.Add(
            [self, tag] { self->Reply(std::to_string(tag) + ",0"); });
        cancel->GetComponent<ui::Button>()->back = true;
    }
    // The map accepts equal tags, so a second alert with the same tag gets its own entry instead
    // of being lost.
    dialogs_.emplace(tag, Ref<GameObject>(root));
}

void DesktopNativeAlert::Dismiss(const AlertRequest& request) {
    auto it = dialogs_.find(request.tag);
    if (it == dialogs_.end()) return;
    // The entry is erased even when its object is already gone, so it stops counting towards the
    // next dialog's order.
    if (GameObject* go = it->second.Get()) Object::Destroy(go);
    dialogs_.erase(it);
}

}  // namespace engine
