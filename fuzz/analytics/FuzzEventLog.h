#pragma once
// The checks the event log fuzzer drives, shared with the test that replays its corpus.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/analytics/AnalysisManager.h"
#include "game/analytics/EventItem.h"
#include "game/analytics/EventLogWriter.h"
#include "game/analytics/FileUtils.h"

namespace fuzzing {

/// The same records in the same order (compared by value, not by pointer).
inline bool SameRecords(const std::vector<std::shared_ptr<Tamsel::Analysis::EventItem>>& a,
                        const std::vector<std::shared_ptr<Tamsel::Analysis::EventItem>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(*a[i] == *b[i])) return false;
    return true;
}

/// Reads `text` as an event log file. Whatever the reader accepts must survive a round trip:
/// written and read again it gives the same records, and writing those gives the same text.
/// Then `text` split at NUL bytes gives the values of one record, which must read back whole
/// on its own and beside a copy of itself. Damaged records are expected (logged, kept off
/// stderr). False when a round trip changed something.
inline bool ParseEventLogOnce(std::string_view text) {
    using Tamsel::Analysis::AnalysisManager;
    using Tamsel::Analysis::EventItem;
    engine::Log::Capture quiet;

    auto items = AnalysisManager::Deserialize(std::string(text));
    std::string written = AnalysisManager::Serialize(items);
    auto again = AnalysisManager::Deserialize(written);
    if (!SameRecords(items, again) || AnalysisManager::Serialize(again) != written) return false;

    auto record = std::make_shared<EventItem>();
    auto fields = record->Fields();
    size_t field = 0;
    for (char c : text) {
        if (c == '\0' && field + 1 < fields.size())
            ++field;
        else
            *fields[field] += c;
    }
    auto alone = EventItem::Create(record->ToString());
    if (!alone || !(*alone == *record)) return false;
    std::vector<std::shared_ptr<EventItem>> pair{record, record};
    return SameRecords(AnalysisManager::Deserialize(AnalysisManager::Serialize(pair)), pair);
}

/// Stores `text` as the log at `path` and runs the log writer's jobs over it: reading the whole
/// file must give what the reader above gives, and dropping the first record while appending one
/// must leave exactly the others and the new one, in the file and in what the job read back.
/// False when the writer and the reader disagree.
inline bool WriterAgreesOnce(std::string_view text, const std::string& path) {
    using Tamsel::Analysis::AnalysisManager;
    using Tamsel::Analysis::EventItem;
    using Tamsel::Analysis::EventLogWriter;
    engine::Log::Capture quiet;
    Tamsel::Utils::FileUtils::WriteFile(path, std::string(text));
    // What the game always made of the file (a byte-order mark is not part of it).
    auto items = AnalysisManager::Deserialize(Tamsel::Utils::FileUtils::ReadFile(path));
    EventLogWriter::Job carry;
    EventLogWriter::Job readAll;
    readAll.readCount = items.size() + 1;
    EventLogWriter::Result r = EventLogWriter::Run(path, readAll, carry);
    if (!r.error.empty() || !SameRecords(r.read, items) || r.total != items.size()) return false;

    auto added = std::make_shared<EventItem>();
    added->access_event_code = "added";
    EventLogWriter::Job change;
    if (!items.empty()) change.drops.push_back(items[0]->ToString());
    change.appends.push_back(added->ToString());
    change.readCount = items.size() + 1;
    std::vector<std::shared_ptr<EventItem>> expected(items.begin() + (items.empty() ? 0 : 1), items.end());
    expected.push_back(added);
    r = EventLogWriter::Run(path, change, carry);
    if (!r.error.empty() || !SameRecords(r.read, expected) || r.total != expected.size()) return false;
    return SameRecords(AnalysisManager::Deserialize(Tamsel::Utils::FileUtils::ReadFile(path)), expected);
}

}  // namespace fuzzing
