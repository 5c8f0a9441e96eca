#pragma once
// The channel position settings: content/Android/<config>.json, member <config>, of the
// build's channel (Taptap by default; see ChannelSetting): an object of string members with
// the analytics key and the advert placements of this build's channel.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Crashline {

class SdkPosConfig {
  public:
    /// The configuration name of the build's channel ("Taptap", "Xiaomi", ...).
    static std::string ChannelName();
    /// The channel's object, read and parsed anew at every call; null (logged) when the
    /// resource or the member is missing or unreadable.
    static nlohmann::json GetJsonData();
};

/// Identifier getters over the channel position settings.
class TMIDConfig {
  public:
    /// The member's text; "" (logged) when it is missing.
    static std::string GetData(const std::string& member);
    /// True when the member exists as text.
    static bool TryGetData(const std::string& member, std::string& out);

    static std::string UmengIDAndroid() { return GetData("UmengID"); }
    static std::string pangleAppID_Android() { return GetData("c_AppID"); }
    static std::string pangleBannerID_Android() { return GetData("c_Banner"); }
    static std::string pangleSpashID_Android() { return GetData("c_Splash"); }
    static std::string pangleIntersititialID_Android() { return GetData("c_Inter"); }
    static std::string pangleRewardID_Android() { return GetData("c_Reward"); }
    static std::string unionAppID_Android() { return GetData("u_AppID"); }
    static std::string unionBannerID_Android() { return GetData("u_Banner"); }
    static std::string unionSpashID_Android() { return GetData("u_Splash"); }
    static std::string unionIntersititialID_Android() { return GetData("u_Inter"); }
    static std::string unionIntersititialVideoID_Android() { return GetData("u_Inter_Video"); }
    static std::string unionRewardID_Android() { return GetData("u_Reward"); }

    /// Document addresses (settings): the privacy and user pages, the technical page.
    static std::string PrivacyURL();
    static std::string UserURL();
    static std::string TechnologyURL();
};

}  // namespace Crashline
