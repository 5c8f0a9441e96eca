#pragma once
// The build's store channel, from the setting "Channel" (build.json, CRASHLINE_CHANNEL, or
// `crashline --channel NAME`). It names the channel configuration "Android/<config>" (member
// <config>) and the bridge SDKManager places; TapTap, the default, places none.
#include <span>
#include <string>
#include <string_view>

#include "game/services/TMIDManager.h"

namespace Crashline {

struct ChannelInfo {
    const char* name;    // the setting's value
    const char* config;  // content/Android/<config>.json, member <config>
    TMIDManager::ChannelType type;
};

class ChannelSetting {
  public:
    /// Every channel a build can be made for.
    static std::span<const ChannelInfo> All();
    /// The channel of that name (any letter case), or nullptr.
    static const ChannelInfo* Find(std::string_view name);
    /// The build's channel; an unknown name falls back to TapTap (logged once).
    static const ChannelInfo& Current();
};

}  // namespace Crashline
