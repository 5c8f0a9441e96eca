/*
 * Builds a UI hierarchy in code for tests and logs the pointer events that reach its elements.
 * MakeCanvas makes the root, whose object is passed as parent to MakeRect or MakeImage, and their
 * results can be parents in turn. MakeImage goes through MakeRect, so placement is set in one
 * place. A Recorder appends to a vector the test supplies, so several elements can share one log
 * and show the order of events between them.
 */
#pragma once
// Small builders for UI tests: a canvas at 1920 x 1080 (scale 1) and rect elements under it.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::ui::RectTransform>();
    auto* c = go->AddComponent<engine::ui::Canvas>();
    // Among canvases the higher value is drawn later, so a popup made with 10 covers a screen left
    // at 0.
    c->sortingOrder = sortingOrder;
    go->AddComponent<engine::ui::CanvasScaler>();
    return go;
}

/// A centred element of `size` at `pos` from the parent's centre.
inline engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent,
                                    engine::Vector2 pos = {}, engine::Vector2 size = {100, 100}) {
    auto* go = engine::GameObject::Create(name);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    // The parent is dereferenced without a check, so it must not be null.
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
}

inline engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent,
                                     engine::Vector2 pos = {}, engine::Vector2 size = {100, 100}) {
    auto* go = MakeRect(name, parent, pos, size);
    go->AddComponent<engine::ui::Image>();
    return go;
}

/// Writes "<name>:<event>" for every pointer event it receives.
class Recorder : public engine::Component,
                 public engine::ui::IPointerEnterHandler,
                 public engine::ui::IPointerExitHandler,
                 public engine::ui::IPointerDownHandler,
                 public engine::ui::IPointerUpHandler,
                 public engine::ui::IPointerClickHandler,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler,
                 public engine::ui::IEndDragHandler,
                 public engine::ui::IDropHandler {
  public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // The handlers ignore the event data, so the log holds names and order but no positions or
    // buttons.
    void OnPointerEnter(engine::ui::PointerEventData&) override { Add("enter"); }
    void OnPointerExit(engine::ui::PointerEventData&) override { Add("exit"); }
    void OnPointerDown(engine::ui::PointerEventData&) override { Add("down"); }
    void OnPointerUp(engine::ui::PointerEventData&) override { Add("up"); }
    void OnPointerClick(engine::ui::PointerEventData&) override { Add("click"); }
    void OnBeginDrag(engine::ui::PointerEventData&) override { Add("begindrag"); }
    void OnDrag(engine::ui::PointerEventData&) override { Add("drag"); }
    void OnEndDrag(engine::ui::PointerEventData&) override { Add("enddrag"); }
    void OnDrop(engine::ui::PointerEventData&) override { Add("drop"); }

  private:
    void Add(const char* what) { log_->push_back(name_ + ":" + what); }
    // Borrowed from the test: the vector must outlive the recorder, since Add writes through this
    // pointer.
    std::vector<std::string>* log_;
    std::string name_;
};

}  // namespace uitest
