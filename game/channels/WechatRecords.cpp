#include "game/channels/WechatRecords.h"

#include <nlohmann/json.hpp>

#include "engine/serial/BoundedJson.h"

namespace Crashline {
namespace {

bool ReadObject(std::string_view body, nlohmann::json& j, std::string& error) {
    if (!engine::ReadBoundedJson(body, j, {"channels", "WeChat answer"}) || !j.is_object()) {
        error = "answer is not a JSON object";
        return false;
    }
    if (j.contains("errcode") && !(j["errcode"].is_number_integer() && j["errcode"].get<long long>() == 0)) {
        error = "WeChat error " + j["errcode"].dump() +
                (j.contains("errmsg") && j["errmsg"].is_string() ? " " + j["errmsg"].get<std::string>() : "");
        return false;
    }
    return true;
}

std::string Text(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool ParseWXAccessToken(std::string_view body, WXAccessToken& out, std::string& error) {
    nlohmann::json j;
    if (!ReadObject(body, j, error)) return false;
    out.access_token = Text(j, "access_token");
    out.openid = Text(j, "openid");
    out.unionid = Text(j, "unionid");
    // The record is already filled in at this point, so a caller must not use it after false.
    if (out.access_token.empty() || out.openid.empty()) {
        error = "answer has no access_token or openid";
        return false;
    }
    return true;
}

bool ParseWXUserInfo(std::string_view body, WXUserInfo& out, std::string& error) {
    nlohmann::json j;
    if (!ReadObject(body, j, error)) return false;
    out.nickname = Text(j, "nickname");
    out.headimgurl = Text(j, "headimgurl");
    auto sex = j.find("sex");
    if (sex != j.end() && sex->is_number_integer()) {
        long long v = sex->get<long long>();
        // Values outside 0 to 2 fall back to 1, so a sex of 5 is read as 1.
        out.sex = v >= 0 && v <= 2 ? static_cast<int>(v) : 1;
    }
    return true;
}

}  // namespace Crashline
