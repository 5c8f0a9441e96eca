/*
 * Clones the placeholder template once in the constructor, keeps the copy inactive through each
 * banner write and destroys it with the adapter. The later methods fetch the copy through Get()
 * and skip it when there is none.
 */
#include "game/ads/AdDummyImplemention.h"

#include "engine/serial/Instantiate.h"
#include "engine/serial/Resources.h"

namespace Crashline {

AdDummyImplemention::AdDummyImplemention(engine::Transform* parent) {
    engine::GameObject* tpl = engine::Resources::LoadTemplate(kTemplate);
    if (!tpl) return;
    engine::GameObject* copy = engine::Instantiate(tpl, parent, false);
    if (!copy) return;
    copy->SetActive(false);
    placeholder_ = copy;
}

AdDummyImplemention::~AdDummyImplemention() {
    if (engine::GameObject* go = placeholder_.Get()) engine::Object::Destroy(go);
}

void AdDummyImplemention::SetShowBanner(bool value) {
    _showBanner = value;
    if (engine::GameObject* go = placeholder_.Get()) go->SetActive(false);
}

}  // namespace Crashline
