#pragma once
// TMOnlineConfig: the online parameters, a flat map from name to text. In this game the map
// is never fetched, so every lookup through TMAnalyst gives its caller's default.
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace Crashline {

class TMOnlineConfig {
  public:
    /// The parameter's text, or "" when the map has no such key.
    static std::string GetConfigParam(std::string_view key);
    static const std::map<std::string, std::string, std::less<>>& GetConfigParams();
    /// Does nothing in this game.
    static void UpdateOnlineConfig();
    static void SetLogEnabled(bool enabled);
    static bool LogEnabled();
    /// The parameter service address (setting + "/ao2/online_config.php").
    static std::string onlineConfigURL();

    /// The parameter request: answer, or the stored "TM_OnlineConfig" text on a transport error.
    /// Kept for builds that refresh parameters; nothing starts it in this game.
    static engine::Routine requestData();
    /// Replaces the map with the string members of a JSON object text; false (map emptied) if unreadable.
    static bool LoadFromText(const std::string& text);
    /// Raised after every successful LoadFromText (the parameters have arrived or changed).
    static engine::Event<> onConfigLoaded;
};

}  // namespace Crashline
