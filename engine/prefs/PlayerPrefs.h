#pragma once
// PlayerPrefs: the game's preference calls, on the current App's PrefsStore (see
// PrefsStore.h for durability, typing and damaged-file rules). Every Set is committed
// before it returns; Save() is kept so callers can save after every write as they always have.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
  public:
    /// The int stored under `key`, or `defaultValue` when missing or stored with another type.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    /// The whole 64-bit integer stored under `key` (GetInt gives the nearest int to it).
    static int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
    static void SetInt64(std::string_view key, int64_t value);
    /// The float stored under `key`, or `defaultValue` when missing or stored with another type.
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    /// The string stored under `key`, or `defaultValue` when missing or stored with another type.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    /// True when any value is stored under `key`, whatever its type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// A no-op flush: every write above is already durable.
    static void Save();
};

}  // namespace engine
