/*
 * Passes name and transform requests on to the owning object, and turns a change of the enabled
 * flag into lifecycle calls made by the App.
 */
#include "engine/core/Component.h"

#include "engine/core/AppState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform* Component::GetTransform() const {
    return owner_ ? owner_->GetTransform() : nullptr;
}

const std::string& Component::Name() const {
    static const std::string none;
    return owner_ ? owner_->Name() : none;
}

void Component::SetName(std::string name) {
    if (owner_) owner_->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    detail::MarkStructureChanged();
    App* app = App::TryCurrent();
    // In these cases only the flag is stored and no hook runs.
    if (!app || !owner_ || app->Constructing() || owner_->IsTemplate()) return;
    if (!owner_->ActiveInHierarchy()) return;
    auto& s = app->State();
    if (enabled) {
        // A component that was disabled when its object became active may not have had Awake yet,
        // and that must come before OnEnable.
        if (!awoken_)
            s.AwakeAndEnable(this);
        else
            s.EnableComponent(this);
    } else {
        s.DisableComponent(this);
    }
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->ActiveInHierarchy() && enableCalled_;
}

}  // namespace engine
