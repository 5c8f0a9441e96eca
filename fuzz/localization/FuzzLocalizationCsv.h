#pragma once
// The step the localization table fuzzer drives, shared with the test that replays its corpus.
#include <string_view>

#include "engine/localization/LocalizationTable.h"

namespace fuzzing {

/// Reads `text` as a localization table, writes it and reads the result again. False when the
/// second reading differs from the first (languages, keys, entries or their order).
inline bool RoundTripLocalizationCsvOnce(std::string_view text) {
    engine::LocalizationTable first = engine::LocalizationTable::Parse(text);
    engine::LocalizationTable second = engine::LocalizationTable::Parse(first.Write());
    if (first.Languages() != second.Languages() || first.Rows().size() != second.Rows().size()) return false;
    if (!second.Problems().empty()) return false;
    for (size_t i = 0; i < first.Rows().size(); ++i) {
        const auto& a = first.Rows()[i];
        const auto& b = second.Rows()[i];
        if (a.key != b.key || a.entries != b.entries) return false;
    }
    return true;
}

}  // namespace fuzzing
