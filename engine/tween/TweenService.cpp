#include "engine/tween/TweenService.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenState.h"

namespace engine {

TweenService::TweenService(App&) {}

TweenService::~TweenService() {
    // The App is going away with every object: nothing may be called back any more.
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list) {
            t->active = false;
            detail::ReleaseTweenState(*t);
        }
}

void TweenService::Add(std::shared_ptr<detail::TweenState> tween) {
    if (!tween) return;
    (updating_ ? pending_ : tweens_).push_back(std::move(tween));
}

void TweenService::Tweens() {
    updating_ = true;
    const double scaled = Time::DeltaTime();
    const double unscaled = Time::UnscaledDeltaTime();
    // By index: callbacks may add tweens (they wait in pending_) or kill any tween.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<detail::TweenState> t = tweens_[i];
        if (!t->active || t->owned) continue;
        detail::AdvanceTween(*t, t->unscaled ? unscaled : scaled);
    }
    updating_ = false;
    Sweep();
    for (auto& t : pending_) tweens_.push_back(std::move(t));
    pending_.clear();
}

void TweenService::Sweep() {
    std::vector<std::shared_ptr<detail::TweenState>> dropped;
    std::erase_if(tweens_, [&](const std::shared_ptr<detail::TweenState>& t) {
        // A kept tween (SetAutoKill(false)) whose target is gone would wait for ever.
        if (t->active && !t->owned && !t->TargetAlive()) detail::KillTween(*t, false, true);
        if (t->owned) return true;  // its sequence holds it now
        if (!t->active) {
            dropped.push_back(t);
            return true;
        }
        return false;
    });
    for (auto& t : dropped) detail::ReleaseTweenState(*t);
}

namespace {
// The tween's target is `target`, or (for an object) one of the object's components.
bool Targets(const detail::TweenState& t, const Object* target, const GameObject* object) {
    if (!t.active || t.owned || !t.hasTarget) return false;
    Object* o = t.target.Get();
    if (o == target) return true;
    if (!object || !o) return false;
    auto* c = dynamic_cast<Component*>(o);
    return c && c->GetGameObject() == object;
}
}  // namespace

int TweenService::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const auto* object = dynamic_cast<const GameObject*>(target);
    std::vector<std::shared_ptr<detail::TweenState>> hits;
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (Targets(*t, target, object)) hits.push_back(t);
    for (auto& t : hits) detail::KillTween(*t, complete, false);
    return static_cast<int>(hits.size());
}

int TweenService::KillAll(bool complete) {
    std::vector<std::shared_ptr<detail::TweenState>> hits;
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list)
            if (t->active && !t->owned) hits.push_back(t);
    for (auto& t : hits) detail::KillTween(*t, complete, false);
    return static_cast<int>(hits.size());
}

int TweenService::ActiveCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list) n += (t->active && !t->owned) ? 1 : 0;
    return n;
}

int TweenService::PlayingCount() const {
    int n = 0;
    for (auto* list : {&tweens_, &pending_})
        for (auto& t : *list) n += (t->active && !t->owned && t->playing && !t->complete) ? 1 : 0;
    return n;
}

}  // namespace engine
