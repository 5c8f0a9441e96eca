#pragma once
// The desktop's system language: from the POSIX locale, or from --language.
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/Application.h"

namespace crashline_app {

/// The system language of a locale name such as "zh_CN.UTF-8": zh_CN and zh_SG are
/// ChineseSimplified, zh_TW and zh_HK ChineseTraditional, any other zh Chinese; everything
/// else, including "C", "POSIX" and "", is English.
engine::SystemLanguage LanguageFromLocale(std::string_view locale);

/// The system language of the environment: the first of LC_ALL, LC_MESSAGES and LANG that is
/// set and not empty decides, as it does for the messages of every other program.
engine::SystemLanguage LanguageFromEnvironment(const std::function<const char*(const char*)>& getenv =
                                                   [](const char* name) { return std::getenv(name); });

/// The system language a --language value names: "zh" or "Chinese", "en" or "English"
/// (any case); nothing for other values.
std::optional<engine::SystemLanguage> LanguageFromOption(std::string_view value);

}  // namespace crashline_app
