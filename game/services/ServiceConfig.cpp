/*
 * Forwards each getter to a BuildSettings lookup whose key is the method's own name, so renaming a
 * key means changing the settings and this code together. Two getters bring their own fallback,
 * false for IsOverSea and "AppStore" for UmengChannel; the others pass just the key and leave a
 * missing setting to BuildSettings.
 */
#include "game/services/ServiceConfig.h"

#include "game/common/BuildSettings.h"

namespace Crashline {

bool ServiceConfig::IsOverSea() {
    return BuildSettings::GetBool("IsOverSea", false);
}
std::string ServiceConfig::UmengID() {
    return BuildSettings::Get("UmengID");
}
std::string ServiceConfig::UmengChannel() {
    return BuildSettings::Get("UmengChannel", "AppStore");
}
std::string ServiceConfig::MogoIDiPhone() {
    return BuildSettings::Get("MogoIDiPhone");
}
std::string ServiceConfig::MogoIDiPad() {
    return BuildSettings::Get("MogoIDiPad");
}
std::string ServiceConfig::AdMobBannerID() {
    return BuildSettings::Get("AdMobBannerID");
}
std::string ServiceConfig::AdMobInterstitialID() {
    return BuildSettings::Get("AdMobInterstitialID");
}
std::string ServiceConfig::FacebookBannerID() {
    return BuildSettings::Get("FacebookBannerID");
}
std::string ServiceConfig::FacebookInterstitialID() {
    return BuildSettings::Get("FacebookInterstitialID");
}
std::string ServiceConfig::PavoAppID() {
    return BuildSettings::Get("PavoAppID");
}

}  // namespace Crashline
