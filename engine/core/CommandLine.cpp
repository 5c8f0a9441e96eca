/*
 * Keeps the launch options as text in one table for the whole process; Set fills it, and the
 * getters search it and convert the text on each read.
 */
#include "engine/core/CommandLine.h"

#include <charconv>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> v;
    return v;
}
}  // namespace

void CommandLine::Set(std::string key, std::string value) {
    // Setting a key again replaces its value.
    Values()[std::move(key)] = std::move(value);
}
void CommandLine::Clear() {
    Values().clear();
}
bool CommandLine::Has(std::string_view key) {
    return Values().find(key) != Values().end();
}

std::string CommandLine::Get(std::string_view key, std::string fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? fallback : it->second;
}

int CommandLine::GetInt(std::string_view key, int fallback) {
    auto it = Values().find(key);
    if (it == Values().end()) return fallback;
    int v = fallback;
    auto r = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    // Text that does not start with a number, or a number too large for int, gives the fallback.
    return r.ec == std::errc() ? v : fallback;
}

double CommandLine::GetDouble(std::string_view key, double fallback) {
    auto it = Values().find(key);
    if (it == Values().end()) return fallback;
    double v = fallback;
    auto r = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
    // The whole text must be used up: "1.5" gives 1.5, but "1.5x" stops at the x and gives the
    // fallback.
    return r.ec == std::errc() && r.ptr == it->second.data() + it->second.size() ? v : fallback;
}

}  // namespace engine
