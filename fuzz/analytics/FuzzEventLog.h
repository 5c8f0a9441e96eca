#pragma once
// The parse step the event log fuzzer drives, shared with the test that replays its corpus.
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "game/analytics/AnalysisManager.h"

namespace fuzzing {

/// Reads `text` as an event log file, writes the records back and reads that again.
/// Damaged records are expected (logged, kept off stderr). False when a parsed value still
/// holds a separator or an "=", which the file form cannot carry.
inline bool ParseEventLogOnce(std::string_view text) {
    engine::Log::Capture quiet;
    auto items = Tamsel::Analysis::AnalysisManager::Deserialize(std::string(text));
    bool clean = true;
    for (const auto& item : items)
        for (const std::string* v : std::as_const(*item).Fields())
            if (v->find('=') != std::string::npos || v->find("|*|") != std::string::npos) clean = false;
    std::string again = Tamsel::Analysis::AnalysisManager::Serialize(items);
    (void)Tamsel::Analysis::AnalysisManager::Deserialize(again);
    return clean;
}

}  // namespace fuzzing
