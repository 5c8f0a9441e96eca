#pragma once
// The launch options of this run (--level Story3, --car 2, --autoplay ...), so game code that
// decides what to start can read them without knowing the executable. Empty in tests unless set.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CommandLine {
  public:
    static void Set(std::string key, std::string value);
    static void Clear();
    static bool Has(std::string_view key);
    static std::string Get(std::string_view key, std::string fallback = {});
    static int GetInt(std::string_view key, int fallback);
    /// The value as a number; `fallback` when missing or not a whole number text.
    static double GetDouble(std::string_view key, double fallback);
};

}  // namespace engine
