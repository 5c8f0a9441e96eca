#pragma once
// WeChat's OAuth answers as the login reads them.
#include <string>
#include <string_view>

namespace Crashline {

struct WXAccessToken {
    std::string access_token;
    std::string openid;
    std::string unionid;
};

struct WXUserInfo {
    std::string nickname;
    std::string headimgurl;
    /// 1 male, 2 female, 0 unknown; 1 when the answer has none.
    int sex = 1;
};

/// Reads the token answer; false (with `error`) for a body that is no JSON object, an answer
/// that carries WeChat's "errcode", or one without access_token and openid as text.
bool ParseWXAccessToken(std::string_view body, WXAccessToken& out, std::string& error);
/// Reads the user-info answer; false (with `error`) for a body that is no JSON object or an
/// "errcode" answer. Members of the wrong type keep their defaults.
bool ParseWXUserInfo(std::string_view body, WXUserInfo& out, std::string& error);

}  // namespace Crashline
