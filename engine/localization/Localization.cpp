/*
 * Resolves text keys to display texts in a language that is worked out lazily for the current App.
 * Table, language and column live together in one per-App service, and the calls here reach it
 * through State, falling back to a neutral answer when there is no App. A lookup first settles the
 * language, which also fixes the column, then reads that column of the table. SetLanguage is the
 * path that writes the preference store and raises the change event.
 */
#include "engine/localization/Localization.h"

#include <memory>
#include <optional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Resources.h"
#include "engine/serial/TextAsset.h"

namespace engine {
namespace {

constexpr const char* kResource = "Localization";

// The current App's table and language.
class LocalizationState final : public Service {
  public:
    explicit LocalizationState(App&) {}
    // Null until LoadedTable first runs, and again after Reload.
    std::unique_ptr<LocalizationTable> table;
    std::optional<std::string> language;
    // Kept in step with `language` by Select; -1 makes lookups fall back to the key.
    int column = -1;  // of `language` in the table
    // Set while nothing is stored and `language` follows the system language.
    std::optional<SystemLanguage> followsSystem;
    Event<> changed;
};

LocalizationState* State() {
    App* app = App::TryCurrent();
    return app ? &app->Get<LocalizationState>() : nullptr;
}

const LocalizationTable& EmptyTable() {
    static const LocalizationTable empty;
    return empty;
}

// A failed load is cached as an empty table, so the load and its error message are not repeated on
// every lookup until Reload drops the table.
const LocalizationTable& LoadedTable(LocalizationState& s) {
    if (s.table) return *s.table;
    std::shared_ptr<TextAsset> text;
    {
        // A missing table is reported below in the module's own words.
        Log::Capture quiet;
        text = Resources::Load<TextAsset>(kResource);
    }
    if (!text) {
        Log::Error("localization", "no \"{}\" table in the content; every text shows its key", kResource);
        s.table = std::make_unique<LocalizationTable>();
        return *s.table;
    }
    s.table = std::make_unique<LocalizationTable>(LocalizationTable::Parse(text->text));
    for (const std::string& problem : s.table->Problems())
        Log::Warning("localization", "{}: {}", kResource, problem);
    Log::Info("localization", "{} texts in {} languages", s.table->Rows().size(),
              s.table->Languages().size());
    return *s.table;
}

// The two built-in names pass even when the table has no such column; Select then warns and leaves
// the column at -1.
bool KnownLanguage(LocalizationState& s, std::string_view name) {
    return name == Localization::kChinese || name == Localization::kEnglish ||
           LoadedTable(s).LanguageIndex(name) >= 0;
}

// Changes only the in-memory state; storing the choice and raising the event are left to
// SetLanguage.
void Select(LocalizationState& s, std::string name) {
    s.column = LoadedTable(s).LanguageIndex(name);
    if (s.column < 0)
        Log::Warning("localization", "the table has no \"{}\" column; texts show their keys", name);
    s.language = std::move(name);
}

const std::string& CurrentLanguage(LocalizationState& s) {
    // The cached language holds while it was chosen explicitly or the system language is
    // unchanged. If the system language has moved since, the code below chooses again.
    if (s.language && (!s.followsSystem || *s.followsSystem == Application::GetSystemLanguage()))
        return *s.language;
    // Nothing stored yet (a first start): the system's language, so a Chinese player never
    // meets English before the start stores a choice.
    if (!PlayerPrefs::HasKey(Localization::kLanguageKey)) {
        s.followsSystem = Application::GetSystemLanguage();
        Select(s, Localization::LanguageFor(*s.followsSystem));
        return *s.language;
    }
    // A stored value exists, so later changes of the system language must no longer affect the
    // result.
    s.followsSystem.reset();
    std::string stored = PlayerPrefs::GetString(Localization::kLanguageKey, Localization::kEnglish);
    if (!KnownLanguage(s, stored)) {
        Log::Warning("localization", "stored language \"{}\" is not one of the table's; using {}", stored,
                     Localization::kEnglish);
        stored = Localization::kEnglish;
    }
    Select(s, std::move(stored));
    return *s.language;
}

}  // namespace

std::string Localization::Language() {
    LocalizationState* s = State();
    return s ? CurrentLanguage(*s) : std::string(kEnglish);
}

void Localization::SetLanguage(std::string_view name) {
    LocalizationState* s = State();
    if (!s) return;
    if (!KnownLanguage(*s, name)) {
        Log::Warning("localization", "unknown language \"{}\"; staying with {}", name, CurrentLanguage(*s));
        return;
    }
    // This has to be a copy: CurrentLanguage returns a reference to the string that Select
    // overwrites, and the comparison below would otherwise see the new name.
    const std::string before = CurrentLanguage(*s);
    Select(*s, std::string(name));
    s->followsSystem.reset();
    PlayerPrefs::SetString(kLanguageKey, name);
    PlayerPrefs::Save();
    // Raised last, so a handler that calls Language or Get already sees the new language. Storing
    // "Chinese" while already following a Chinese system language raises nothing.
    if (before != name) s->changed.Invoke();
}

Event<>* Localization::LanguageChanged() {
    LocalizationState* s = State();
    return s ? &s->changed : nullptr;
}

std::string Localization::Get(std::string_view key) {
    LocalizationState* s = State();
    if (!s) return std::string(key);
    // Called for its side effect: it sets the column that the next line reads.
    CurrentLanguage(*s);
    const std::string* entry = LoadedTable(*s).Entry(key, s->column);
    return entry ? *entry : std::string(key);
}

bool Localization::Has(std::string_view key) {
    LocalizationState* s = State();
    return s && LoadedTable(*s).Find(key) != nullptr;
}

const char* Localization::LanguageFor(SystemLanguage system) {
    switch (system) {
        case SystemLanguage::Chinese:
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return kChinese;
        default:
            return kEnglish;
    }
}

std::string Localization::ChooseFromSystem() {
    SetLanguage(LanguageFor(Application::GetSystemLanguage()));
    return Language();
}

// Unlike Language, which only follows the system language, this stores the choice on a first
// start.
std::string Localization::ChooseFromSystemIfUnset() {
    if (!PlayerPrefs::HasKey(kLanguageKey)) return ChooseFromSystem();
    return Language();
}

const LocalizationTable& Localization::Table() {
    LocalizationState* s = State();
    return s ? LoadedTable(*s) : EmptyTable();
}

// The stored preference and the event's subscribers are kept. References obtained earlier from
// Table() dangle after this call.
void Localization::Reload() {
    LocalizationState* s = State();
    if (!s) return;
    s->table.reset();
    s->language.reset();
    s->followsSystem.reset();
    s->column = -1;
}

}  // namespace engine
