/*
 * Opens, closes and confirms the quit panel. Toggle cancels a panel it finds; otherwise Create
 * builds one from the template, unless the active scene is kGameScene. Exit and Cancel are also
 * registered by name.
 */
#include "game/ui/ExitAppPanel.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(ExitAppPanel) {
    t.Method("Exit", &ExitAppPanel::Exit).Method("Cancel", &ExitAppPanel::Cancel);
}

ExitAppPanel* ExitAppPanel::Create() {
    engine::GameObject* go = engine::Instantiate(std::string(kTemplatePath));
    return go ? go->GetComponentInChildren<ExitAppPanel>(true) : nullptr;
}

void ExitAppPanel::Toggle() {
    // Checked before the scene, so a panel that is already open can be closed in kGameScene too.
    if (auto* open = engine::GameObject::FindObjectOfType<ExitAppPanel>()) {
        open->Cancel();
        return;
    }
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene && scene->Name() == kGameScene) return;
    Create();
}

void ExitAppPanel::Exit() {
    engine::Application::Quit();
}

void ExitAppPanel::Cancel() {
    engine::Object::Destroy(GetGameObject());
}

}  // namespace Crashline
