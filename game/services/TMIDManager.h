#pragma once
// The build's store channel and its identifiers (read anew from the channel position
// settings at every call; they are read at start-up and advert loads, never per frame).
#include <string>

#include "engine/core/Behaviour.h"

namespace Crashline {

class TMIDManager : public engine::Behaviour {
  public:
    enum class ChannelType {
        AppleStore = 0,
        TapTap = 1,
        MuoMuoYu = 2,
        KuKuPao = 3,
        _7723 = 4,
        YingYongHui = 5,
        HaoYouKuaiBao = 6,
        Oppo = 7,
        Vivo = 8,
        Xiaomi = 9,
        Huawei = 10,
        _4399 = 11,
        JiuYou = 12,
        Tamsel = 13,
        Taptap_Juhe = 14,
        Momoyu_Juhe = 15,
        Kukupao_Juhe = 16,
        _7723_Juhe = 17,
        Yingyonghui_Juhe = 18,
        Haoyou_Juhe = 19,
        Ios_Juhe = 20,
        GooglePlay_Juhe = 21,
        Taptap_Overseas_Juhe = 22,
        PavoAds = 23
    };

    /// The build's channel (the "Channel" setting; TapTap by default).
    static ChannelType channelType();
    /// The channel's name ("TapTap" by default).
    static std::string ChannelID();
    static std::string ChannelName(ChannelType type);

    static std::string UmengID();
    static std::string PangleAppID();
    static std::string PangleBannerID();
    static std::string PangleSpashID();
    static std::string PangleIntersititialID();
    static std::string PangleRewardID();
    static std::string UnionAppID();
    static std::string UnionBannerID();
    static std::string UnionSpashID();
    static std::string UnionIntersititialID();
    static std::string UnionIntersititialVideoID();
    static std::string UnionRewardID();
};

}  // namespace Crashline
