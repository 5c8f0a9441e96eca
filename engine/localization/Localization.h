#pragma once
// Localization: the game's display texts in the current language.
//
// The table is the text resource "Localization" (content/Localization.csv, see
// LocalizationTable.h), read once per App on first use. Keys are the Chinese texts themselves,
// so Get(key) in Chinese is the key and a key missing from the table shows as written. The
// current language ("Chinese" or "English") is kept in the preference store under "Language".
// With nothing stored (a first start) it is the one the system language selects, so a Chinese
// player never sees English first; a stored value that names no language reads as "English".
#include <string>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Event.h"

namespace engine {

class LocalizationTable;

class Localization {
  public:
    static constexpr const char* kChinese = "Chinese";
    static constexpr const char* kEnglish = "English";
    static constexpr const char* kLanguageKey = "Language";

    /// The current language name, e.g. "Chinese".
    static std::string Language();
    /// Selects and stores a language. Names other than "Chinese", "English" or a column of the
    /// table are refused with a warning and the language stays as it was.
    static void SetLanguage(std::string_view name);
    /// Raised by SetLanguage when the language changes, so what shows a language-dependent
    /// picture or hides by language follows at once; the current App's, none without an App.
    static Event<>* LanguageChanged();
    /// The entry for `key` in the current language; `key` itself when the table has no such
    /// entry (or it is empty).
    static std::string Get(std::string_view key);
    /// True when the table has a row for `key`.
    static bool Has(std::string_view key);

    /// The language the game shows for a system language: "Chinese" for Chinese, Chinese
    /// Simplified and Chinese Traditional, "English" for everything else.
    static const char* LanguageFor(SystemLanguage system);
    /// Selects (and stores) the language for the system language of the App. Returns it.
    static std::string ChooseFromSystem();
    /// ChooseFromSystem when no language is stored yet (a first start); otherwise the stored
    /// language stays. Returns the current language.
    static std::string ChooseFromSystemIfUnset();

    /// The table of the current App (loaded on first use; empty when the resource is missing).
    static const LocalizationTable& Table();
    /// Forgets the loaded table and language so both are read again on next use (tests that
    /// put their own "Localization" resource in place).
    static void Reload();
};

}  // namespace engine
