#pragma once
// Build settings: the channel, identifiers, service addresses, keys and secrets of this build.
// Read from content/settings/build.json, overridden by <data folder>/settings.json, then by
// environment variables CRASHLINE_<KEY> (the key upper-cased). Secret values (keys whose name
// says Key, Secret, Token or Password) are never logged.
#include <string>
#include <string_view>

namespace Crashline {

class BuildSettings {
  public:
    /// The setting, or `fallback` when no source sets it.
    static std::string Get(std::string_view key, std::string_view fallback = {});
    static bool GetBool(std::string_view key, bool fallback);
    static int GetInt(std::string_view key, int fallback);
    /// Overrides a setting for this process (tests, the command line).
    static void Override(std::string key, std::string value);
    static bool IsSecretKey(std::string_view key);
    /// Re-reads the files at the next Get.
    static void Reload();
};

}  // namespace Crashline
