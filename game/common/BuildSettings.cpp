#include "game/common/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/serial/BoundedJson.h"

namespace Crashline {
namespace {

struct SettingsCache {
    bool loaded = false;
    std::string loadedFor;  // content + data folder the values came from
    std::map<std::string, std::string, std::less<>> values;
    std::map<std::string, std::string, std::less<>> overrides;
};

// A process-state reset replaces the whole cache, so overrides are dropped along with the file
// values.
SettingsCache& Cache() {
    static SettingsCache c;
    static engine::ProcessStateHook hook([] { Cache() = SettingsCache{}; });
    return c;
}

void ReadFile(const std::string& path, std::map<std::string, std::string, std::less<>>& into, bool required) {
    std::ifstream in(path);
    if (!in) {
        if (required) engine::Log::Warning("settings", "no settings file at {}", path);
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    if (!engine::ReadBoundedJson(ss.str(), j, {"settings", "settings file"}, engine::JsonLimits::File()) ||
        !j.is_object()) {
        engine::Log::Warning("settings", "{} is not a JSON object; ignored", path);
        return;
    }
    for (auto& [k, v] : j.items()) {
        if (v.is_string())
            into[k] = v.get<std::string>();
        else if (v.is_boolean())
            into[k] = v.get<bool>() ? "true" : "false";
        else if (v.is_number_integer())
            into[k] = std::to_string(v.get<long long>());
        else if (v.is_number())
            into[k] = v.dump();
    }
}

// Without a running app the key is empty and an empty set counts as loaded. Once an app exists the
// key differs, so the next call reads the files.
void EnsureLoaded() {
    SettingsCache& c = Cache();
    std::string key;
    std::string dataDir;
    if (engine::App::TryCurrent()) {
        key = engine::Application::ContentPath() + "|" + engine::App::Current().Config().dataDir;
        dataDir = engine::App::Current().Config().dataDir;
    }
    if (c.loaded && c.loadedFor == key) return;
    c.values.clear();
    if (engine::App::TryCurrent()) {
        ReadFile(engine::Application::ContentPath() + "/settings/build.json", c.values, true);
        if (!dataDir.empty()) ReadFile(dataDir + "/settings.json", c.values, false);
    }
    c.loaded = true;
    c.loadedFor = key;
}

std::string EnvName(std::string_view key) {
    std::string n = "CRASHLINE_";
    for (char ch : key)
        n.push_back(std::isalnum(static_cast<unsigned char>(ch))
                        ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch)))
                        : '_');
    return n;
}

}  // namespace

std::string BuildSettings::Get(std::string_view key, std::string_view fallback) {
    SettingsCache& c = Cache();
    if (auto it = c.overrides.find(key); it != c.overrides.end()) return it->second;
    // A variable that is set but empty still counts, and hides both the files and the fallback.
    if (const char* env = std::getenv(EnvName(key).c_str())) return env;
    EnsureLoaded();
    if (auto it = c.values.find(key); it != c.values.end()) return it->second;
    return std::string(fallback);
}

bool BuildSettings::GetBool(std::string_view key, bool fallback) {
    std::string v = Get(key);
    std::transform(v.begin(), v.end(), v.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    return fallback;
}

// The whole text must be a number: "12" gives 12, while "12ms" stops after two characters and
// gives the fallback. Empty or out-of-range text throws and ends there too.
int BuildSettings::GetInt(std::string_view key, int fallback) {
    std::string v = Get(key);
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        return used == v.size() ? n : fallback;
    } catch (...) {
        return fallback;
    }
}

void BuildSettings::Override(std::string key, std::string value) {
    Cache().overrides[std::move(key)] = std::move(value);
}

bool BuildSettings::IsSecretKey(std::string_view key) {
    std::string k(key);
    std::transform(k.begin(), k.end(), k.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    for (const char* word : {"key", "secret", "token", "password", "cipher"})
        if (k.find(word) != std::string::npos) return true;
    return false;
}

void BuildSettings::Reload() {
    Cache().loaded = false;
}

}  // namespace Crashline
