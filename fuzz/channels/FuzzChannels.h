#pragma once
// The parse step the WeChat fuzzer drives, shared with the test that replays its corpus.
#include <string>
#include <string_view>

#include "game/channels/WechatRecords.h"

namespace fuzzing {

/// Reads `text` as both WeChat answers; an accepted token always has its token and open id.
inline bool ParseWechatAnswersOnce(std::string_view text) {
    Crashline::WXAccessToken token;
    Crashline::WXUserInfo user;
    std::string error;
    bool ok = Crashline::ParseWXAccessToken(text, token, error);
    if (ok && (token.access_token.empty() || token.openid.empty())) return false;
    if (Crashline::ParseWXUserInfo(text, user, error) && (user.sex < 0 || user.sex > 2)) return false;
    return true;
}

}  // namespace fuzzing
