#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiService.h"

namespace engine::ui {

namespace {

constexpr int kFocusPointer = -200;
// Drawn above every canvas.
constexpr int kFrameSortOrder = 1 << 20;  // canvases sort up to 32767
constexpr float kFrameWidth = 6.0f;
const Color kFrameColor{1.0f, 0.84f, 0.1f, 1.0f};
const Color kFrameShadow{0.0f, 0.0f, 0.0f, 0.7f};
// Controls centred above this share of the screen's height belong to the bar across its top.
constexpr float kTopBarShare = 0.86f;
// Controls whose centres are this close in height share a row of the reading order.
constexpr float kRowTolerance = 24.0f;

Rect RectOf(Selectable* s) {
    auto* rt = s->GetComponent<RectTransform>();
    return rt ? rt->WorldRect() : Rect{};
}

ScrollRect* ListAbove(GameObject* go) {
    for (GameObject* o = go->ParentObject(); o; o = o->ParentObject())
        if (auto* sr = o->GetComponent<ScrollRect>(); sr && sr->IsActiveAndEnabled()) return sr;
    return nullptr;
}

bool IsAncestorOrSelf(GameObject* ancestor, GameObject* go) {
    for (GameObject* o = go; o; o = o->ParentObject())
        if (o == ancestor) return true;
    return false;
}

bool Editing(GameObject* selected) {
    auto* field = selected ? selected->GetComponent<InputField>() : nullptr;
    return field && field->IsFocused();
}

}  // namespace

Selectable* FocusNavigator::Focused() const {
    GameObject* go = focused_.Get();
    return go ? go->GetComponent<Selectable>() : nullptr;
}

void FocusNavigator::Focus(Selectable* s) {
    Selectable* old = Focused();
    if (old && old != s) old->SetFocused(false);
    focused_ = s ? s->GetGameObject() : nullptr;
    if (s) {
        s->SetFocused(true);
        ScrollIntoView(s);
        // A text field takes the keyboard as soon as the focus lands on it: typing fills it,
        // Tab goes on to the next control.
        if (auto* field = s->GetComponent<InputField>(); field && field->IsInteractable())
            ui_.SetSelected(field->GetGameObject());
    }
    shown_ = true;
}

bool FocusNavigator::Reachable(Selectable* s, bool& needsScroll) {
    needsScroll = false;
    if (!s->IsActiveAndEnabled() || !s->IsInteractable() || !s->navigable) return false;
    GameObject* go = s->GetGameObject();
    Rect r = RectOf(s);
    if (r.width <= 0 || r.height <= 0) return false;
    GameObject* hit = ui_.Raycast(r.Center());
    if (hit && IsAncestorOrSelf(go, hit)) return true;
    // Scrolled out of its list's view: it counts while the list itself can be reached.
    ScrollRect* list = ListAbove(go);
    if (!list) return false;
    auto* view = list->viewport ? list->viewport.Get() : list->GetComponent<RectTransform>();
    if (!view) return false;
    Rect v = view->WorldRect();
    if (v.Contains(r.Center())) return false;  // in view and still covered: something is on top
    GameObject* viewHit = ui_.Raycast(v.Center());
    needsScroll = viewHit && IsAncestorOrSelf(view->GetGameObject(), viewHit);
    return needsScroll;
}

bool FocusNavigator::DrivingScreen(const std::vector<Selectable*>& all) {
    for (Selectable* s : all) {
        auto* b = dynamic_cast<Button*>(s);
        bool ignored = false;
        if (b && b->IsHoldButton() && b->IsActiveAndEnabled() && Reachable(b, ignored)) return true;
    }
    return false;
}

std::vector<Selectable*> FocusNavigator::Candidates() {
    const auto& all = ui_.Selectables();
    std::vector<Selectable*> out;
    if (DrivingScreen(all)) return out;
    for (Selectable* s : all) {
        bool scroll = false;
        auto* b = dynamic_cast<Button*>(s);
        if (b && b->IsHoldButton()) continue;
        if (Reachable(s, scroll)) out.push_back(s);
    }
    std::stable_sort(out.begin(), out.end(), [](Selectable* a, Selectable* b) {
        Vector2 pa = RectOf(a).Center(), pb = RectOf(b).Center();
        if (std::fabs(pa.y - pb.y) > kRowTolerance) return pa.y > pb.y;  // origin bottom-left: top first
        return pa.x < pb.x;
    });
    return out;
}

FocusNavigator::Move FocusNavigator::ReadMove() {
    bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    if (Input::GetKeyDown(KeyCode::Tab)) return shift ? Move::Previous : Move::Next;
    if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetPadButtonDown(PadButton::DPadUp)) return Move::Up;
    if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetPadButtonDown(PadButton::DPadDown))
        return Move::Down;
    if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetPadButtonDown(PadButton::DPadLeft))
        return Move::Left;
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetPadButtonDown(PadButton::DPadRight))
        return Move::Right;
    // The stick moves once each time it is pushed past half-way.
    auto dir = [](float v) { return v > 0.5f ? 1 : v < -0.5f ? -1 : 0; };
    int x = dir(Input::GetPadAxis(PadAxis::LeftX)), y = dir(Input::GetPadAxis(PadAxis::LeftY));
    Move m = Move::None;
    if (y != stickY_ && y != 0)
        m = y > 0 ? Move::Up : Move::Down;
    else if (x != stickX_ && x != 0)
        m = x > 0 ? Move::Right : Move::Left;
    stickX_ = x;
    stickY_ = y;
    return m;
}

Selectable* FocusNavigator::Nearest(const std::vector<Selectable*>& from, Selectable* current, Move move) {
    if (from.empty()) return nullptr;
    auto at = std::find(from.begin(), from.end(), current);
    if (!current || at == from.end()) return from.front();
    if (move == Move::Next) return ++at == from.end() ? from.front() : *at;
    if (move == Move::Previous) return at == from.begin() ? from.back() : *(at - 1);
    Vector2 d = move == Move::Up     ? Vector2{0, 1}
                : move == Move::Down ? Vector2{0, -1}
                : move == Move::Left ? Vector2{-1, 0}
                                     : Vector2{1, 0};
    Vector2 c = RectOf(current).Center();
    // Controls in line that way (overlapping it across the move) come first, nearest first: a
    // wide button below is "down" even when its centre is off to the side, and a link just above
    // the next row is not "right". Otherwise the nearest, with sideways distance counting double.
    Rect from0 = RectOf(current);
    auto across = [&](const Rect& r) {
        float lo0 = d.x != 0 ? from0.y : from0.x, hi0 = lo0 + (d.x != 0 ? from0.height : from0.width);
        float lo1 = d.x != 0 ? r.y : r.x, hi1 = lo1 + (d.x != 0 ? r.height : r.width);
        return std::max(0.0f, std::max(lo1 - hi0, lo0 - hi1));
    };
    Selectable* best = nullptr;
    bool bestInLine = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : from) {
        if (s == current) continue;
        Rect r = RectOf(s);
        Vector2 off = r.Center() - c;
        float along = off.x * d.x + off.y * d.y;
        if (along <= 1.0f) continue;
        float gap = across(r);
        bool inLine = gap == 0;
        float score = along + 2.0f * gap;
        if ((inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
            bestScore = score;
            bestInLine = inLine;
            best = s;
        }
    }
    return best ? best : current;
}

void FocusNavigator::ScrollIntoView(Selectable* s) {
    ScrollRect* list = ListAbove(s->GetGameObject());
    if (!list || !list->content) return;
    auto* view = list->viewport ? list->viewport.Get() : list->GetComponent<RectTransform>();
    if (!view) return;
    Rect v = view->WorldRect(), r = RectOf(s);
    Vector2 shift;  // screen pixels the content moves
    if (list->vertical) {
        if (r.y + r.height > v.y + v.height)
            shift.y = (v.y + v.height) - (r.y + r.height);
        else if (r.y < v.y)
            shift.y = v.y - r.y;
    }
    if (list->horizontal) {
        if (r.x < v.x)
            shift.x = v.x - r.x;
        else if (r.x + r.width > v.x + v.width)
            shift.x = (v.x + v.width) - (r.x + r.width);
    }
    if (shift.SqrMagnitude() == 0) return;
    RectTransform* content = list->content.Get();
    Vector3 scale = content->GetTransform()->LossyScale();
    if (scale.x == 0 || scale.y == 0) return;
    list->StopMovement();
    content->anchoredPosition += Vector2{shift.x / scale.x, shift.y / scale.y};
    ui_.LayoutNow();
}

void FocusNavigator::PressFocused(bool down) {
    Selectable* s = Focused();
    if (down) {
        if (!s) return;
        if (auto* field = s->GetComponent<InputField>()) {
            ui_.SetSelected(field->GetGameObject());  // typing starts; Return ends it
            return;
        }
        pressing_ = ui_.PressWith(kFocusPointer, s->GetGameObject());
        return;
    }
    if (!pressing_) return;
    pressing_ = false;
    ui_.ReleaseWith(kFocusPointer, s ? s->GetGameObject() : nullptr);
    // The click may have opened another page: what the focus can reach is laid out anew.
    ui_.LayoutNow();
}

void FocusNavigator::Cancel(const std::vector<Selectable*>& candidates) {
    for (Selectable* s : candidates) {
        auto* b = dynamic_cast<Button*>(s);
        if (!b || !b->back) continue;
        auto& input = App::Current().Get<InputService>();
        // The press is the back button's: the quit prompt that Esc also opens stays shut.
        input.UseKeyDown(KeyCode::Escape);
        input.UsePadButtonDown(PadButton::B);
        if (ui_.PressWith(kFocusPointer, b->GetGameObject()))
            ui_.ReleaseWith(kFocusPointer, b->GetGameObject());
        ui_.LayoutNow();
        return;
    }
}

Selectable* FocusNavigator::FirstOfPage(const std::vector<Selectable*>& candidates) const {
    // The page's own controls before the bar across the top of the screen (back, balances,
    // settings), which is one press of Up away.
    float top = ui_.ScreenSize().y * kTopBarShare;
    for (Selectable* s : candidates)
        if (RectOf(s).Center().y < top) return s;
    return candidates.front();
}

bool FocusNavigator::SameScreen(const Remembered& r, const std::vector<Selectable*>& candidates) {
    // Three in four of either side's controls in common: a button shown or hidden since (an
    // offer that came up) still makes it the same screen.
    size_t common = 0, live = 0;
    for (const Ref<GameObject>& g : r.screen) {
        GameObject* go = g.Get();
        if (!go) continue;
        ++live;
        for (Selectable* c : candidates)
            if (c->GetGameObject() == go) {
                ++common;
                break;
            }
    }
    return common * 4 >= live * 3 && common * 4 >= candidates.size() * 3;
}

void FocusNavigator::CaptureKey(std::function<void(KeyCode)> done) {
    capture_ = std::move(done);
    captureArmed_ = false;
}

void FocusNavigator::Update(GameObject* editing) {
    if (capture_) {
        auto& input = App::Current().Get<InputService>();
        // The Return or Space that opened the capture is still on its way up: not the answer.
        KeyCode key = input.FirstKeyDown();
        bool cancel = Input::GetMouseButtonDown(0) || Input::GetPadButtonDown(PadButton::B);
        if (!captureArmed_) {
            captureArmed_ = true;
            if (key == KeyCode::Return || key == KeyCode::Space) key = KeyCode::None;
        }
        if (key == KeyCode::None && !cancel) return;
        if (key != KeyCode::None) input.UseKeyDown(key);
        input.UsePadButtonDown(PadButton::B);
        auto done = std::move(capture_);
        capture_ = nullptr;
        done(cancel ? KeyCode::None : key);
        return;
    }
    // The mouse takes over: the frame goes until the keys are used again.
    if (Input::GetMouseButtonDown(0) || App::Current().Get<InputService>().MouseDelta().SqrMagnitude() > 0) {
        if (Selectable* s = Focused()) s->SetFocused(false);
        shown_ = false;
    }
    bool pressDown = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space) ||
                     Input::GetPadButtonDown(PadButton::A);
    bool pressUp = Input::GetKeyUp(KeyCode::Return) || Input::GetKeyUp(KeyCode::Space) ||
                   Input::GetPadButtonUp(PadButton::A);
    bool cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::B);
    Move move = ReadMove();
    if (editing) {
        // A text field keeps the arrows, Return, Space and Esc; Tab and the pad leave it.
        bool tab = Input::GetKeyDown(KeyCode::Tab);
        if (!tab && !Input::GetPadButtonDown(PadButton::A) && !Input::GetPadButtonDown(PadButton::B) &&
            !Input::GetPadButtonDown(PadButton::DPadDown) && !Input::GetPadButtonDown(PadButton::DPadUp)) {
            // Return or Esc ended the typing: the frame stays on the field left, so Tab goes
            // on from there (not back to the page's first control).
            bool keyEnded = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape);
            auto* s = !keyEnded || Editing(editing) ? nullptr : editing->GetComponent<Selectable>();
            if (s && s->IsActiveAndEnabled()) {
                if (Selectable* old = Focused(); old && old != s) old->SetFocused(false);
                focused_ = editing;
                s->SetFocused(true);
                shown_ = true;
            }
            return;
        }
        GameObject* field = ui_.Selected();
        if (Editing(field)) ui_.SetSelected(nullptr);
        // The move goes on from the field typed in, also where the mouse put the keyboard there
        // (the frame was off, or on another control): Tab after a click goes to the next control.
        if (auto* s = field ? field->GetComponent<Selectable>() : nullptr) {
            if (Selectable* old = Focused(); old && old != s) old->SetFocused(false);
            focused_ = field;
            s->SetFocused(true);
            shown_ = true;
        }
        if (!tab) move = Input::GetPadButtonDown(PadButton::DPadUp) ? Move::Up : Move::Down;
        pressDown = cancel = false;
    }
    if (pressUp && !pressDown) PressFocused(false);
    if (!shown_ && move == Move::None && !pressDown && !cancel) return;

    // The first key after the mouse only shows where the focus is; the next one acts.
    const bool wasShown = shown_;
    std::vector<Selectable*> candidates = Candidates();
    Selectable* current = Focused();
    bool valid = current && std::find(candidates.begin(), candidates.end(), current) != candidates.end();
    if (!valid) {
        // The screen changed under the focus (a page opened, a popup came up): the control
        // last focused on this screen takes it back (closing a popup returns to the button that
        // opened it), else its first control; only while the player is on the keys.
        if (current) {
            current->SetFocused(false);
            history_.push_back({current->GetGameObject(), lastScreen_});
            if (history_.size() > 16) history_.erase(history_.begin());
        }
        focused_ = nullptr;
        current = nullptr;
        if (!candidates.empty() && (wasShown || move != Move::None || pressDown)) {
            current = FirstOfPage(candidates);
            for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
                auto* s = it->control ? it->control->GetComponent<Selectable>() : nullptr;
                if (s && std::find(candidates.begin(), candidates.end(), s) != candidates.end() &&
                    SameScreen(*it, candidates)) {
                    current = s;
                    break;
                }
            }
            Focus(current);
        }
        if (wasShown) move = Move::None;  // it lands first; the next key moves it
    } else if (!wasShown && (move != Move::None || pressDown)) {
        Focus(current);
    }
    lastScreen_.clear();
    for (Selectable* c : candidates) lastScreen_.emplace_back(c->GetGameObject());
    if (cancel) Cancel(candidates);
    if (!current || !wasShown) return;
    if (move != Move::None) {
        Focus(Nearest(candidates, current, move));
    } else if (pressDown) {
        PressFocused(true);
        // Down and up inside one frame (a quick tap, a key sent by a script) is a whole click.
        if (pressUp && !(Input::GetKey(KeyCode::Return) || Input::GetKey(KeyCode::Space) ||
                         Input::GetPadButton(PadButton::A)))
            PressFocused(false);
    }
}

void FocusNavigator::Draw(OverlayBatch& batch) {
    Selectable* s = Focused();
    if (!shown_ || !s || !s->IsActiveAndEnabled()) return;
    Rect r = RectOf(s);
    const float w = kFrameWidth, g = 4.0f;  // line width, gap between the control and the frame
    Rect outer{r.x - g - w, r.y - g - w, r.width + 2 * (g + w), r.height + 2 * (g + w)};
    auto frame = [&](Rect o, float width, Color c) {
        const Rect uv{0, 0, 1, 1};
        batch.AddQuad({o.x, o.y, o.width, width}, uv, c, nullptr, std::nullopt, kFrameSortOrder);
        batch.AddQuad({o.x, o.y + o.height - width, o.width, width}, uv, c, nullptr, std::nullopt,
                      kFrameSortOrder);
        batch.AddQuad({o.x, o.y + width, width, o.height - 2 * width}, uv, c, nullptr, std::nullopt,
                      kFrameSortOrder);
        batch.AddQuad({o.x + o.width - width, o.y + width, width, o.height - 2 * width}, uv, c, nullptr,
                      std::nullopt, kFrameSortOrder);
    };
    // A dark line outside the bright one keeps the frame visible on light and dark screens.
    frame({outer.x - 2, outer.y - 2, outer.width + 4, outer.height + 4}, 2, kFrameShadow);
    frame(outer, w, kFrameColor);
}

}  // namespace engine::ui
