#pragma once
// The parse step the scene fuzzer drives, shared with the test that replays its corpus.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"

namespace fuzzing {

/// Reads `text` as a scene and as a template inside the current App, then frees whatever
/// was built. Errors are expected and kept off stderr.
inline void ReadSceneOnce(std::string_view text) {
    engine::Log::Capture quiet;
    std::vector<engine::GameObject*> roots;
    if (engine::LoadSceneText(text, "fuzz.json", &roots))
        for (engine::GameObject* r : roots) engine::Object::DestroyImmediate(r);
    if (engine::GameObject* t = engine::LoadTemplateText(text, "fuzz.json"))
        engine::Object::DestroyImmediate(t);
}

}  // namespace fuzzing
