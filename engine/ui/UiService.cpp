// The UI service. Sections: registration and font; layout and drawing (Build, Visit,
// Emit); raycasting; pointer routing (UiEvents, hover, press, move, release); helpers.
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Tracked.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderService.h"
#include "engine/serial/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

ENGINE_COMPONENT(GraphicRaycaster) {
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}
ENGINE_COMPONENT(Mask) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
}
ENGINE_COMPONENT(RectMask2D) {}

namespace {
constexpr int kHelperPointer = -100;

/// Appends what the UI emitted to the frame's overlay (which other layers may have written to).
void AppendBatch(OverlayBatch& to, const OverlayBatch& from) {
    if (to.Empty() && to.vertices.empty()) {
        to.vertices = from.vertices;
        to.indices = from.indices;
        to.commands = from.commands;
        return;
    }
    auto vertexBase = static_cast<uint32_t>(to.vertices.size());
    auto indexBase = static_cast<uint32_t>(to.indices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    to.indices.reserve(to.indices.size() + from.indices.size());
    for (uint32_t i : from.indices) to.indices.push_back(i + vertexBase);
    for (OverlayCommand c : from.commands) {
        c.firstIndex += indexBase;
        to.commands.push_back(std::move(c));
    }
}
}  // namespace

UiService::UiService(App& app) : app_(app), emittedBatch_(std::make_unique<OverlayBatch>()) {}
UiService::~UiService() = default;

// ---- registration and font ------------------------------------------------------------------

void UiService::Register(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
void UiService::Unregister(Canvas* c) {
    std::erase(canvases_, c);
}
void UiService::Register(Selectable* s) {
    if (std::find(selectables_.begin(), selectables_.end(), s) == selectables_.end())
        selectables_.push_back(s);
}
void UiService::Unregister(Selectable* s) {
    std::erase(selectables_, s);
}

Font* UiService::DefaultFont() {
    if (!font_ && !fontTried_) {
        fontTried_ = true;
        font_ = Font::LoadDefault();
    }
    return font_.get();
}

Vector2 UiService::ScreenSize() const {
    return app_.Get<RenderService>().ScreenSize();
}

// ---- layout and drawing -----------------------------------------------------------------------

UiService::LayoutKey UiService::CurrentKey() {
    return {detail::g_structureVersion, detail::g_uiVersion, font_ ? font_->AtlasChanges() : 0, ScreenSize()};
}

void UiService::LayoutNow() {
    if (Stale(builtValid_, built_)) Build(nullptr);
}

void UiService::Build(OverlayBatch* batch) {
    ++walks_;
    again_ = false;
    uint64_t atlasBefore = font_ ? font_->AtlasChanges() : 0;
    items_.clear();
    hitOrderValid_ = false;
    sequence_ = 0;
    Vector2 screen = ScreenSize();
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->EnableSerial() < b->EnableSerial();
    });
    for (Canvas* c : roots) {
        c->UpdateRoot(screen);
        VisitState st;
        st.sortOrder = c->sortingOrder;
        auto* gr = c->GetComponent<GraphicRaycaster>();
        st.raycastable = !gr || gr->Enabled();
        Visit(c->GetGameObject(), st, batch, 0);
    }
    // Laying out moves transforms and writes rects but never changes the shape of the scene,
    // and what it writes is its own result, so what was built stands until the next change
    // from outside. Glyphs added while it ran may have grown the atlas under text emitted
    // before them: that text is laid out again next time.
    built_ = CurrentKey();
    built_.screen = screen;
    built_.atlas = atlasBefore;
    builtValid_ = true;
}

const UiSlots& UiService::SlotsOf(GameObject* go, RectTransform* rt) {
    UiSlots* slots = rt ? &rt->slots_ : &scratchSlots_;
    if (rt && slots->version == go->ComponentsVersion()) return *slots;
    UiSlots& s = *slots;
    s = UiSlots{};
    s.version = go->ComponentsVersion();
    for (auto& owned : go->Components()) {
        Component* c = owned.get();
        if (c->IsDestroying()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c))
            s.graphics.push_back(g);
        else if (auto* fx = dynamic_cast<MeshEffect*>(c))
            s.effects.push_back(fx);
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c))
            s.groups.push_back(cg);
        else if (auto* cv = dynamic_cast<Canvas*>(c); cv && !s.canvas)
            s.canvas = cv;
        else if (auto* gr = dynamic_cast<GraphicRaycaster*>(c); gr && !s.raycaster)
            s.raycaster = gr;
        else if (auto* f = dynamic_cast<ContentSizeFitter*>(c); f && !s.fitter)
            s.fitter = f;
        else if (auto* lg = dynamic_cast<LayoutGroup*>(c); lg && !s.layoutGroup)
            s.layoutGroup = lg;
        else if (auto* m = dynamic_cast<Mask*>(c); m && !s.mask)
            s.mask = m;
        else if (auto* m2 = dynamic_cast<RectMask2D*>(c); m2 && !s.rectMask)
            s.rectMask = m2;
    }
    return s;
}

void UiService::Visit(GameObject* go, VisitState st, OverlayBatch* batch, size_t depth) {
    if (!go->ActiveSelf() || go->IsDestroying()) return;
    // Moves of what the UI lays out mark it for layout; moves of anything else do not.
    go->GetTransform()->SetUiNode(true);
    RectTransform* rt = go->GetComponent<RectTransform>();
    const UiSlots& slots = SlotsOf(go, rt);
    bool arranged = false;
    if (rt) {
        rt->Apply();
        if (slots.fitter && slots.fitter->Enabled()) slots.fitter->Fit();
        if (slots.layoutGroup && slots.layoutGroup->Enabled()) {
            slots.layoutGroup->Arrange();
            arranged = true;
        }
    }
    // Every canvas below the root one is nested (the root started this walk).
    if (Canvas* canvas = slots.canvas; canvas && canvas->Enabled() && depth > 0) {
        if (canvas->overrideSorting) st.sortOrder = canvas->sortingOrder;
        if (slots.raycaster) st.raycastable = slots.raycaster->Enabled();
    }
    bool restart = false;
    float groupAlpha = 1;
    bool groupBlocks = true;
    for (CanvasGroup* cg : slots.groups) {
        if (!cg->Enabled()) continue;
        groupAlpha *= cg->alpha;
        groupBlocks = groupBlocks && cg->blocksRaycasts;
        restart = restart || cg->ignoreParentGroups;
    }
    if (restart) {
        st.alpha = groupAlpha;
        st.blocks = groupBlocks;
    } else {
        st.alpha *= groupAlpha;
        st.blocks = st.blocks && groupBlocks;
    }

    Mask* mask = slots.mask;
    bool masked = rt && ((mask && mask->Enabled()) || (slots.rectMask && slots.rectMask->Enabled()));
    bool hidden = mask && mask->Enabled() && !mask->showMaskGraphic;
    for (Graphic* g : slots.graphics) {
        if (!g->Enabled()) continue;
        if (g->TintFading()) again_ = true;
        items_.push_back({g, st.sortOrder, sequence_++, st.clip, st.raycastable && st.blocks});
        if (batch && !hidden) Emit(g, slots.effects, st, *batch);
    }
    if (masked) {
        Rect r = rt->WorldRect();
        if (st.clip) {
            float x0 = std::max(r.xMin(), st.clip->xMin()), y0 = std::max(r.yMin(), st.clip->yMin());
            float x1 = std::min(r.xMax(), st.clip->xMax()), y1 = std::min(r.yMax(), st.clip->yMax());
            r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        st.clip = r;
    }
    // Children may be destroyed or re-parented by the layout pass of a sibling: copy first
    // (into a buffer kept per depth, so a walk allocates nothing once warm).
    if (go->GetTransform()->ChildCount() == 0) return;
    if (childBuffers_.size() <= depth) childBuffers_.resize(depth + 1);
    std::vector<Transform*> children = std::move(childBuffers_[depth]);
    children.assign(go->GetTransform()->Children().begin(), go->GetTransform()->Children().end());
    // A group placed its children by the sizes they had before their own visit; a child that
    // resized itself (its fitter) leaves the group to be arranged again by the next walk.
    if (arranged) {
        if (sizeBuffers_.size() <= depth) sizeBuffers_.resize(depth + 1);
        sizeBuffers_[depth].clear();
        for (Transform* c : children)
            if (auto* crt = c->GetGameObject()->GetComponent<RectTransform>())
                sizeBuffers_[depth].push_back(crt->sizeDelta);
    }
    for (Transform* c : children) Visit(c->GetGameObject(), st, batch, depth + 1);
    if (arranged) {
        size_t i = 0;
        for (Transform* c : children)
            if (auto* crt = c->GetGameObject()->GetComponent<RectTransform>())
                if (i < sizeBuffers_[depth].size() && !(sizeBuffers_[depth][i++] == crt->sizeDelta()))
                    again_ = true;
    }
    children.clear();
    childBuffers_[depth] = std::move(children);
}

void UiService::Emit(Graphic* g, const std::vector<MeshEffect*>& effects, const VisitState& st,
                     OverlayBatch& batch) {
    if (st.alpha <= 0.0f) return;
    UiMesh& mesh = meshScratch_;
    g->BuildMesh(mesh, effects);
    if (mesh.indices.empty()) return;
    const Matrix4x4& m = g->GetTransform()->LocalToWorldMatrix();
    for (auto& v : mesh.vertices) {
        Vector3 p = m.MultiplyPoint3x4({v.position.x, v.position.y, 0});
        v.position = {p.x, p.y};
        v.color.a *= st.alpha;
    }
    if (g->SnapQuadsToPixels()) {
        // Whole-pixel glyph origins keep text sharp; the quads keep their size.
        for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
            Vector2 p = mesh.vertices[i].position;
            Vector2 d{std::round(p.x) - p.x, std::round(p.y) - p.y};
            for (size_t k = 0; k < 4; ++k) mesh.vertices[i + k].position += d;
        }
    }
    batch.AddTriangles(mesh.vertices, mesh.indices, g->MainTexture(), st.clip, st.sortOrder);
}

// ---- raycasting ---------------------------------------------------------------------------

std::vector<GameObject*> UiService::RaycastAll(Vector2 p) {
    // Topmost first; sorted once per layout, not per pointer and frame.
    if (!hitOrderValid_) {
        hitOrder_.clear();
        hitOrder_.reserve(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) hitOrder_.push_back(i);
        std::stable_sort(hitOrder_.begin(), hitOrder_.end(), [this](size_t x, size_t y) {
            const Item& a = items_[x];
            const Item& b = items_[y];
            if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
            return a.sequence > b.sequence;
        });
        hitOrderValid_ = true;
    }
    std::vector<GameObject*> hits;
    for (size_t index : hitOrder_) {
        const Item* it = &items_[index];
        Graphic* g = it->graphic;
        if (!it->raycastable || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        if (it->clip && !(p.x >= it->clip->xMin() && p.x <= it->clip->xMax() && p.y >= it->clip->yMin() &&
                          p.y <= it->clip->yMax()))
            continue;
        if (!g->Raycast(p)) continue;
        bool valid = true;
        for (GameObject* o = g->GetGameObject(); o && valid; o = o->ParentObject()) {
            for (auto* f : EventTargets<ICanvasRaycastFilter>(o))
                valid = valid && f->IsRaycastLocationValid(p);
            if (o->GetComponent<Canvas>()) break;
        }
        if (valid) hits.push_back(g->GetGameObject());
    }
    return hits;
}

GameObject* UiService::Raycast(Vector2 p) {
    if (ray_.valid && ray_.point.x == p.x && ray_.point.y == p.y && ray_.walks == walks_ &&
        ray_.key == CurrentKey())
        return ray_.hit.Get();
    auto hits = RaycastAll(p);
    GameObject* hit = hits.empty() ? nullptr : hits.front();
    // After the hit test: reading rects brings moved transforms up to date, which counts as a change.
    ray_ = {p, CurrentKey(), walks_, hit, true};
    return hit;
}

// ---- routing ------------------------------------------------------------------------------------

void UiService::SetSelected(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    // Stored before the handlers run, so one that selects something else works from the new state.
    // The old object is deselected before the new one is selected.
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

// Compares the old and new chains from the hit up to its root, and tells only the objects that
// differ. Moving from A/B to A/C sends exit to B and enter to C, while A hears nothing. Exits run
// from the child upwards and enters from the root downwards, and p.hovered keeps the old chain
// until both are done.
void UiService::UpdateHover(Pointer& p, GameObject* hit) {
    std::vector<Ref<GameObject>> chain;
    for (GameObject* g = hit; g; g = g->ParentObject()) chain.emplace_back(g);
    auto contains = [](const std::vector<Ref<GameObject>>& v, GameObject* g) {
        return std::any_of(v.begin(), v.end(), [g](const Ref<GameObject>& r) { return r.Get() == g; });
    };
    for (auto& r : p.hovered)
        if (GameObject* g = r.Get(); g && !contains(chain, g))
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (GameObject* g = it->Get(); g && !contains(p.hovered, g))
            Execute<IPointerEnterHandler>(g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    p.hovered = std::move(chain);
    p.data.pointerEnter = hit;
}

void UiService::Press(Pointer& p, GameObject* hit, int64_t frame) {
    PointerEventData& d = p.data;
    d.pressFrame = frame;
    d.pressPosition = d.position;
    d.delta = {};
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;
    d.rawPointerPress = hit;
    p.pressed = true;
    p.movedBeyond = false;

    SetSelected(GetEventHandler<ISelectHandler>(hit));

    GameObject* press =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
    double now = Time::UnscaledNow();
    d.clickCount = (press && press == d.pointerPress.Get() && now - d.clickTime < 0.3) ? d.clickCount + 1 : 1;
    d.pointerPress = press;
    d.clickTime = now;
    GameObject* drag = GetEventHandler<IDragHandler>(hit);
    d.pointerDrag = drag;
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void UiService::Move(Pointer& p) {
    PointerEventData& d = p.data;
    if (!p.pressed) return;
    if (!p.movedBeyond && (d.position - d.pressPosition).SqrMagnitude() >= dragThreshold * dragThreshold) {
        // From here on this press is a drag: it will not click.
        p.movedBeyond = true;
        d.eligibleForClick = false;
        if (GameObject* drag = d.pointerDrag.Get()) {
            d.dragging = true;
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // A drag handler other than the pressed control takes the gesture (a list
            // scrolled by dragging one of its buttons): the button is released.
            if (GameObject* press = d.pointerPress.Get(); press && press != drag) {
                Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
                d.pointerPress = nullptr;
            }
        }
    }
    if (d.dragging && d.delta.SqrMagnitude() > 0)
        if (GameObject* drag = d.pointerDrag.Get())
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void UiService::Release(Pointer& p, GameObject* hit, bool canceled) {
    PointerEventData& d = p.data;
    if (!p.pressed) return;
    GameObject* press = d.pointerPress.Get();
    if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
    if (!canceled && press && clickHandler == press && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging) {
        if (!canceled) ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(d); });
        if (GameObject* drag = d.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.pointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.eligibleForClick = false;
    p.pressed = false;
    p.movedBeyond = false;
}

void UiService::UiEvents() {
    // Pointers hit what the last layout placed; only a change to the scenes' shape since
    // (a panel shown, an object destroyed, a scene loaded) or a new screen size lays out anew.
    if (!builtValid_ || built_.structure != detail::g_structureVersion || built_.screen != ScreenSize())
        Walk();
    GameObject* wasSelected = selected_.Get();
    Ref<GameObject> editing;  // a handle: the field's own keys may destroy it
    if (auto* field = wasSelected ? wasSelected->GetComponent<InputField>() : nullptr)
        if (field->IsFocused()) editing = wasSelected;

    // The mouse: hover always; press, drag and release with the left button.
    {
        Pointer& p = pointers_[-1];
        p.data.pointerId = -1;
        Vector2 pos = Input::MousePosition();
        p.data.delta = pos - p.data.position;
        p.data.position = pos;
        GameObject* hit = Raycast(pos);
        p.data.pointerCurrentRaycast = hit;
        UpdateHover(p, hit);
        if (Input::GetMouseButtonDown(0)) Press(p, hit, Time::FrameCount());
        if (p.pressed) Move(p);
        if (Input::GetMouseButtonUp(0)) Release(p, hit, false);
        Vector2 scroll = Input::MouseScrollDelta();
        if (scroll.SqrMagnitude() > 0) {
            p.data.scrollDelta = scroll;
            ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(p.data); });
            p.data.scrollDelta = {};
        }
    }

    // Fingers (the mouse's emulated finger is the mouse pointer above).
    std::vector<int> live;
    for (const Touch& t : Input::Touches()) {
        if (t.fromMouse) continue;
        live.push_back(t.fingerId);
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        p.data.delta = t.phase == TouchPhase::Began ? Vector2{} : t.position - p.data.position;
        p.data.position = t.position;
        GameObject* hit = Raycast(t.position);
        p.data.pointerCurrentRaycast = hit;
        if (t.phase == TouchPhase::Began) {
            UpdateHover(p, hit);
            Press(p, hit, Time::FrameCount());
        } else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            UpdateHover(p, hit);
            Move(p);
        } else {
            Move(p);
            Release(p, hit, t.phase == TouchPhase::Canceled);
            UpdateHover(p, nullptr);
        }
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        bool finger = it->first >= 0;
        if (finger && std::find(live.begin(), live.end(), it->first) == live.end() && !it->second.pressed)
            it = pointers_.erase(it);
        else
            ++it;
    }

    if (GameObject* sel = selected_.Get()) {
        if (sel->ActiveInHierarchy())
            Execute<IUpdateSelectedHandler>(sel, [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
        else
            SetSelected(nullptr);
    }
    // After the text field had its keys, so the Return that ends its editing presses nothing.
    focus_.Update(editing.Get());
}

void UiService::Layout() {
    auto copy = selectables_;
    for (Selectable* s : copy) {
        s->RefreshState();
        if (auto* f = dynamic_cast<InputField*>(s)) f->RefreshDisplay();
    }
    auto& render = app_.Get<RenderService>();
    if (!render.OverlayDrawn()) {
        if (Stale(builtValid_, built_)) Walk();
        return;
    }
    // The UI's triangles are kept: a frame where nothing changed copies them into the
    // overlay (a few memcpy's) instead of walking and building every mesh again.
    if (Stale(emittedValid_, emitted_)) Walk();
    AppendBatch(render.Overlay(), *emittedBatch_);
    focus_.Draw(render.Overlay());
}

void UiService::Walk() {
    if (!app_.Get<RenderService>().OverlayDrawn()) {
        Build(nullptr);
        return;
    }
    // Meshes are built with the layout whenever something will draw them, so a walk made
    // for the pointers also serves the frame's drawing if nothing changes after it.
    emittedBatch_->Clear();
    Build(emittedBatch_.get());
    emitted_ = built_;
    emittedValid_ = true;
}

bool UiService::IsPointerOverUi(int pointerId) const {
    // Uses find, so asking about an unknown pointer creates no entry and returns false. The answer
    // is the object found when that pointer was last routed.
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast.Get() != nullptr;
}

// ---- helpers --------------------------------------------------------------------------------

bool UiService::Reachable(GameObject* go) {
    if (!go) return false;
    if (!go->ActiveInHierarchy()) {
        Log::Warning("ui", "\"{}\" is not active; it cannot be pressed", go->Name());
        return false;
    }
    if (!CanvasGroup::Combined(go).blocksRaycasts) {
        Log::Warning("ui",
                     "\"{}\" is under a canvas group that lets the pointer through; it cannot be pressed",
                     go->Name());
        return false;
    }
    return true;
}

bool UiService::PressObject(GameObject* go) {
    return PressWith(kHelperPointer, go);
}
bool UiService::ReleaseObject(GameObject* go) {
    return ReleaseWith(kHelperPointer, go);
}

bool UiService::PressWith(int pointerId, GameObject* go) {
    if (!Reachable(go)) return false;
    Pointer& p = pointers_[pointerId];
    if (p.pressed) Release(p, go, true);
    p.data.pointerId = pointerId;
    if (auto* rt = go->GetComponent<RectTransform>()) p.data.position = rt->WorldRect().Center();
    Press(p, go, Time::FrameCount() + 1);
    return p.data.pointerPress.Get() != nullptr;
}

bool UiService::ReleaseWith(int pointerId, GameObject* go) {
    Pointer& p = pointers_[pointerId];
    if (!p.pressed) return false;
    bool handled = p.data.pointerPress.Get() != nullptr;
    Release(p, go, false);
    return handled;
}

}  // namespace engine::ui
