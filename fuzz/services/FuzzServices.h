#pragma once
// The parse steps the service fuzzers drive, shared with the tests that replay their corpora.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/InterfaceManager.h"
#include "game/services/TMOnlineConfig.h"

namespace fuzzing {

/// Reads `text` as a switch record through a live InterfaceManager of the current App (the
/// errMsg fall-back included), then removes the manager and the stored copy, so every input
/// starts from the same state. Warnings are expected and kept off stderr. False when the
/// resulting record still carries an error message (a rejected record must never stand).
inline bool ParseSwitchRecordOnce(std::string_view text) {
    engine::Log::Capture quiet;
    engine::GameObject* go = engine::GameObject::Create("FuzzInterface");
    go->SetActive(false);
    auto* im = go->AddComponent<Crashline::InterfaceManager>();
    im->SetEnabled(false);  // no record sequence: only the parse step
    go->SetActive(true);
    im->SetInterface(std::string(text));
    bool accepted = im->tmInterface().errMsg.empty();
    engine::Object::DestroyImmediate(go);
    engine::PlayerPrefs::DeleteKey("tm_interface_get");
    return accepted;
}

/// Reads `text` as the online parameter text and looks a few names up.
inline void ParseOnlineConfigOnce(std::string_view text) {
    engine::Log::Capture quiet;
    Crashline::TMOnlineConfig::LoadFromText(std::string(text));
    for (const auto& [key, value] : Crashline::TMOnlineConfig::GetConfigParams())
        (void)Crashline::TMOnlineConfig::GetConfigParam(key);
    (void)Crashline::TMOnlineConfig::GetConfigParam("UMClose");
    Crashline::TMOnlineConfig::LoadFromText("");
}

}  // namespace fuzzing
