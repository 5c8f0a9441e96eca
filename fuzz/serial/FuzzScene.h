#pragma once
// The checks the scene fuzzer drives, shared with the tests that replay its corpus and the
// shipped content.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/SceneFile.h"

namespace fuzzing {

/// Builds `text` as a scene (or as a template) in the current App, writes what it built to
/// *written and frees it. False when the text is refused.
inline bool WriteBackScene(std::string_view text, bool asTemplate, std::string* written) {
    // Names set from a file may hold bytes that are not UTF-8; they are written replaced, as
    // SaveScene does.
    auto dump = [](const engine::Json& doc) {
        return doc.dump(1, ' ', false, engine::Json::error_handler_t::replace);
    };
    if (asTemplate) {
        engine::GameObject* t = engine::LoadTemplateText(text, "fuzz.json");
        if (!t) return false;
        *written = dump(engine::TemplateToJson(t));
        engine::Object::DestroyImmediate(t);
        return true;
    }
    // Built inside an outer construction batch, the objects never wake: what is written is what
    // the file said, not what their Awake made of it (a manager that spawns its children).
    engine::App& app = engine::App::Current();
    app.BeginConstruction();
    std::vector<engine::GameObject*> roots;
    bool ok = engine::LoadSceneText(text, "fuzz.json", &roots);
    if (ok) *written = dump(engine::SceneToJson(roots));
    for (engine::GameObject* r : roots) engine::Object::DestroyImmediate(r);
    app.EndConstruction({});
    return ok;
}

/// Reads `text` as a scene and as a template. Whatever is accepted must survive a round trip:
/// written back, the text reads again and writes the same text (parse, write, parse is a fixed
/// point). Errors are expected and kept off stderr. False when a round trip changed something.
inline bool ReadSceneOnce(std::string_view text, std::string* broken = nullptr) {
    engine::Log::Capture quiet;
    for (bool asTemplate : {false, true}) {
        std::string first, second;
        if (!WriteBackScene(text, asTemplate, &first)) continue;
        if (!WriteBackScene(first, asTemplate, &second) || second != first) {
            if (broken) *broken = first + "\n---- read back and written again ----\n" + second;
            return false;
        }
    }
    return true;
}

}  // namespace fuzzing
