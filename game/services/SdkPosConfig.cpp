/*
 * Turns the build's channel into a JSON resource path and hands out that file's text members one
 * at a time. An identifier getter goes through GetData to TryGetData, which has GetJsonData open,
 * parse and check the file, so one getter call costs a whole file read. A failure travels back as
 * a null object, then false, then an empty string. The address builders at the end bypass that
 * file and read BuildSettings instead.
 */
#include "game/services/SdkPosConfig.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Resources.h"
#include "game/common/BuildSettings.h"
#include "game/services/ChannelSetting.h"

namespace Crashline {

std::string SdkPosConfig::ChannelName() {
    return ChannelSetting::Current().config;
}

nlohmann::json SdkPosConfig::GetJsonData() {
    const std::string kChannelName = ChannelName();
    std::string path = engine::Resources::FilePath(std::string("Android/") + kChannelName, ".json");
    std::ifstream in(path);
    if (!in) {
        engine::Log::Error("services", "channel position settings missing: {}", path);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json j;
    // The channel name is used twice: with "Xiaomi", Android/Xiaomi.json must hold an object under
    // the member "Xiaomi". The tests run left to right, so the index is reached only once the
    // member is known to exist.
    if (!engine::ReadBoundedJson(ss.str(), j, {"services", "channel position settings"},
                                 engine::JsonLimits::File()) ||
        !j.is_object() || !j.contains(kChannelName) || !j[kChannelName].is_object()) {
        engine::Log::Error("services", "channel position settings unreadable: {}", path);
        return nullptr;
    }
    return j[kChannelName];
}

bool TMIDConfig::TryGetData(const std::string& member, std::string& out) {
    nlohmann::json data = SdkPosConfig::GetJsonData();
    // The null from a failed read stops at is_object, and out keeps its old value whenever this
    // returns false.
    if (!data.is_object() || !data.contains(member) || !data[member].is_string()) return false;
    out = data[member].get<std::string>();
    return true;
}

std::string TMIDConfig::GetData(const std::string& member) {
    std::string v;
    // A missing file logs two errors, one in GetJsonData and this one; a member that is present
    // but empty logs none.
    if (!TryGetData(member, v)) engine::Log::Error("services", "channel setting \"{}\" missing", member);
    return v;
}

std::string TMIDConfig::PrivacyURL() {
    return BuildSettings::Get("PrivacyHost") +
           "/index/privacy?game_key=" + BuildSettings::Get("PrivacyGameKey");
}
std::string TMIDConfig::UserURL() {
    return BuildSettings::Get("PrivacyHost") + "/index/privacy?game_key=" + BuildSettings::Get("UserGameKey");
}
std::string TMIDConfig::TechnologyURL() {
    return BuildSettings::Get("TechnologyURL");
}

}  // namespace Crashline
