/*
 * Answers which store channel the build belongs to and passes identifier requests on to
 * TMIDConfig. The channel arrives from ChannelSetting as an enum value and becomes text through
 * the name table registered here. The identifiers take another path: TMIDConfig reads them from
 * the file named by the config text of the same ChannelSetting.
 */
#include "game/services/TMIDManager.h"

#include "game/services/ChannelSetting.h"

#include "engine/serial/Reflect.h"
#include "game/services/SdkPosConfig.h"

namespace Crashline {

using CT = TMIDManager::ChannelType;
// Each string repeats its enumerator's spelling, leading underscore included, so CT::_7723 gives
// "_7723". These strings are what ChannelID returns, and a new ChannelType value needs its own row
// here to have a name.
ENGINE_ENUM(ChannelType, CT,
            {{CT::AppleStore, "AppleStore"},
             {CT::TapTap, "TapTap"},
             {CT::MuoMuoYu, "MuoMuoYu"},
             {CT::KuKuPao, "KuKuPao"},
             {CT::_7723, "_7723"},
             {CT::YingYongHui, "YingYongHui"},
             {CT::HaoYouKuaiBao, "HaoYouKuaiBao"},
             {CT::Oppo, "Oppo"},
             {CT::Vivo, "Vivo"},
             {CT::Xiaomi, "Xiaomi"},
             {CT::Huawei, "Huawei"},
             {CT::_4399, "_4399"},
             {CT::JiuYou, "JiuYou"},
             {CT::Tamsel, "Tamsel"},
             {CT::Taptap_Juhe, "Taptap_Juhe"},
             {CT::Momoyu_Juhe, "Momoyu_Juhe"},
             {CT::Kukupao_Juhe, "Kukupao_Juhe"},
             {CT::_7723_Juhe, "_7723_Juhe"},
             {CT::Yingyonghui_Juhe, "Yingyonghui_Juhe"},
             {CT::Haoyou_Juhe, "Haoyou_Juhe"},
             {CT::Ios_Juhe, "Ios_Juhe"},
             {CT::GooglePlay_Juhe, "GooglePlay_Juhe"},
             {CT::Taptap_Overseas_Juhe, "Taptap_Overseas_Juhe"},
             {CT::PavoAds, "PavoAds"}});

ENGINE_COMPONENT(TMIDManager) {}

TMIDManager::ChannelType TMIDManager::channelType() {
    return ChannelSetting::Current().type;
}
std::string TMIDManager::ChannelName(ChannelType type) {
    return engine::EnumToString(type);
}
// Not interchangeable with SdkPosConfig::ChannelName: the default build gives "TapTap" here and
// "Taptap" there, and the second spelling is the one that names the settings file.
std::string TMIDManager::ChannelID() {
    return ChannelName(channelType());
}

// Reads "UmengID" from the channel's position settings, whereas ServiceConfig::UmengID reads a key
// of that name from the build settings, so the two can differ.
std::string TMIDManager::UmengID() {
    return TMIDConfig::UmengIDAndroid();
}
// Like the other identifier getters here, this yields an empty string after a logged error when
// the member is missing, so callers must be ready for "".
std::string TMIDManager::PangleAppID() {
    return TMIDConfig::pangleAppID_Android();
}
std::string TMIDManager::PangleBannerID() {
    return TMIDConfig::pangleBannerID_Android();
}
std::string TMIDManager::PangleSpashID() {
    return TMIDConfig::pangleSpashID_Android();
}
std::string TMIDManager::PangleIntersititialID() {
    return TMIDConfig::pangleIntersititialID_Android();
}
std::string TMIDManager::PangleRewardID() {
    return TMIDConfig::pangleRewardID_Android();
}
std::string TMIDManager::UnionAppID() {
    return TMIDConfig::unionAppID_Android();
}
std::string TMIDManager::UnionBannerID() {
    return TMIDConfig::unionBannerID_Android();
}
std::string TMIDManager::UnionSpashID() {
    return TMIDConfig::unionSpashID_Android();
}
std::string TMIDManager::UnionIntersititialID() {
    return TMIDConfig::unionIntersititialID_Android();
}
// Reads "u_Inter_Video", a separate member from the "u_Inter" behind UnionIntersititialID; neither
// stands in for the other.
std::string TMIDManager::UnionIntersititialVideoID() {
    return TMIDConfig::unionIntersititialVideoID_Android();
}
std::string TMIDManager::UnionRewardID() {
    return TMIDConfig::unionRewardID_Android();
}

}  // namespace Crashline
