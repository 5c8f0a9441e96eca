/*
 * Matches the build's channel setting against a fixed table and hands out pointers and references
 * into that table, which stay valid for the whole run.
 */
#include "game/services/ChannelSetting.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "game/common/BuildSettings.h"

namespace Crashline {
namespace {

using T = TMIDManager::ChannelType;
// Current falls back to kChannels[0], so TapTap has to stay the first row.
constexpr ChannelInfo kChannels[] = {
    {"TapTap", "Taptap", T::TapTap},  {"Xiaomi", "Xiaomi", T::Xiaomi},      {"Oppo", "Oppo", T::Oppo},
    {"Vivo", "Vivo", T::Vivo},        {"Huawei", "Huawei", T::Huawei},      {"JiuYou", "JiuYou", T::JiuYou},
    {"Juhe", "Juhe", T::Taptap_Juhe}, {"Momoyu", "Momoyu", T::Momoyu_Juhe}, {"Wechat", "Wechat", T::Tamsel},
    {"4399", "4399", T::_4399},       {"Hykb", "Hykb", T::HaoYouKuaiBao},
};

// The last unknown name logged: repeated calls with the same name stay quiet, while a different
// unknown name is logged again.
std::string g_warned;
engine::ProcessStateHook g_reset([] { g_warned.clear(); });

bool SameText(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // tolower is defined for unsigned char values; passing a negative char, as UTF-8 bytes can
        // be, would be undefined behaviour.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::span<const ChannelInfo> ChannelSetting::All() {
    return kChannels;
}

const ChannelInfo* ChannelSetting::Find(std::string_view name) {
    for (const ChannelInfo& c : kChannels)
        if (SameText(c.name, name)) return &c;
    return nullptr;
}

const ChannelInfo& ChannelSetting::Current() {
    std::string name = BuildSettings::Get("Channel", "TapTap");
    if (const ChannelInfo* c = Find(name)) return *c;
    if (g_warned != name) {
        g_warned = name;
        engine::Log::Warning("services", "channel \"{}\" is not a channel of this game: running TapTap",
                             name);
    }
    return kChannels[0];
}

}  // namespace Crashline
