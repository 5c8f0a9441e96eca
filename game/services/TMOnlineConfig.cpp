/*
 * Holds a map of text parameters that is replaced as a whole from JSON text, either just
 * downloaded or saved earlier. requestData sends the request and gives a usable answer to
 * LoadFromText, saving it in PlayerPrefs on success; otherwise it loads the saved text. Lookups
 * see whatever the last load left behind. The map and the log flag sit in one state object, which
 * a hook resets together with the event's listeners.
 */
#include "game/services/TMOnlineConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/BoundedJson.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"
#include "game/common/BuildSettings.h"

namespace Crashline {

engine::Event<> TMOnlineConfig::onConfigLoaded;

namespace {
struct OnlineState {
    bool logEnabled = true;
    // The transparent std::less<> lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, std::string, std::less<>> dict;
};
OnlineState& S() {
    static OnlineState s;
    static engine::ProcessStateHook hook([] {
        S() = OnlineState{};
        TMOnlineConfig::onConfigLoaded.Clear();
    });
    return s;
}
}  // namespace

std::string TMOnlineConfig::GetConfigParam(std::string_view key) {
    auto& d = S().dict;
    // Uses find because operator[] would insert an empty entry for an unknown key. A key stored
    // with empty text looks the same to the caller as a missing one.
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second;
}

const std::map<std::string, std::string, std::less<>>& TMOnlineConfig::GetConfigParams() {
    return S().dict;
}
void TMOnlineConfig::UpdateOnlineConfig() {}
void TMOnlineConfig::SetLogEnabled(bool enabled) {
    S().logEnabled = enabled;
}
bool TMOnlineConfig::LogEnabled() {
    return S().logEnabled;
}

std::string TMOnlineConfig::onlineConfigURL() {
    return BuildSettings::Get("OnlineConfigHost") + "/ao2/online_config.php";
}

bool TMOnlineConfig::LoadFromText(const std::string& text) {
    auto& d = S().dict;
    // Cleared before parsing, so a failed read leaves an empty map and never a mix of old and new
    // parameters.
    d.clear();
    // Empty text counts as a valid, empty set. requestData arrives here when its fallback finds
    // nothing saved, and listeners are still told that loading has finished.
    if (text.empty()) {
        onConfigLoaded.Invoke();
        return true;
    }
    nlohmann::json j;
    if (!engine::ReadBoundedJson(text, j, {"services", "online parameters"}) || !j.is_object()) {
        engine::Log::Warning("services", "online parameters unreadable; using defaults");
        return false;
    }
    // For example, {"a":"x","b":3,"c":null} stores a as x and b as 3, and leaves c out. Strings
    // avoid dump because it would add quotes; nested values are kept as their JSON text.
    for (auto& [k, v] : j.items()) {
        if (v.is_string())
            d[k] = v.get<std::string>();
        else if (!v.is_null())
            d[k] = v.dump();
    }
    onConfigLoaded.Invoke();
    return true;
}

engine::Routine TMOnlineConfig::requestData() {
    nlohmann::json content = {{"app_bundle_id", engine::Application::Identifier()},
                              {"app_version", engine::Application::Version()},
                              {"app_os", "1"}};
    auto req =
        engine::WebRequest::Get(onlineConfigURL() + "?content=" + engine::Web::EscapeURL(content.dump()));
    req.SetTimeout(0);
    req.SendWebRequest();
    co_await req;
    // An HTTP error page is no parameter text: it falls back like a transport error. So does an
    // answer that cannot be read, and it is not stored over the last good copy.
    // An empty answer (a server with nothing to say, a cut-off body) is no parameter set either.
    bool blank = req.Text().find_first_not_of(" \t\r\n") == std::string::npos;
    // LoadFromText comes last because it empties the map. The blank test has to precede it, since
    // it would accept an empty answer and the saved copy would then be overwritten with nothing.
    if (req.Succeeded() && !blank && LoadFromText(req.Text())) {
        engine::PlayerPrefs::SetString("TM_OnlineConfig", req.Text());
    } else {
        if (req.Succeeded())
            engine::Log::Warning("services", "online parameter answer {}; the last good copy is used",
                                 blank ? "empty" : "unreadable");
        LoadFromText(engine::PlayerPrefs::GetString("TM_OnlineConfig", ""));
    }
}

}  // namespace Crashline
