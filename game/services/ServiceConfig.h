#pragma once
// Build settings of the publisher layer (content/settings/build.json; see BuildSettings).
#include <string>

namespace Crashline {

class ServiceConfig {
  public:
    /// Overseas build; false in this game.
    static bool IsOverSea();
    static std::string UmengID();
    static std::string UmengChannel();  // "AppStore"
    static std::string MogoIDiPhone();
    static std::string MogoIDiPad();
    static std::string AdMobBannerID();
    static std::string AdMobInterstitialID();
    static std::string FacebookBannerID();
    static std::string FacebookInterstitialID();
    static std::string PavoAppID();
};

}  // namespace Crashline
