#pragma once
// The round trip the path fuzzer drives, shared with the test that replays its corpus: the
// readable samples of any text, written and read again, come back as the same samples (up to
// the seven digits the text keeps), and the written text is read in full.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "game/level/HistoryBestManager.h"

namespace fuzzing {

/// The ghost's damage text, kept under a key of its own, read the same way.
inline bool HistoryDamageRoundTrips(std::string_view text) {
    using Crashline::HistoryBestManager;
    const auto first = HistoryBestManager::StringToDamage(text);
    const auto second = HistoryBestManager::StringToDamage(HistoryBestManager::DamageToString(first));
    if (second.size() != first.size()) return false;
    for (size_t i = 0; i < first.size(); ++i) {
        if (!std::isfinite(first[i].time) || first[i].index < 0) return false;
        if (second[i].piece != first[i].piece || second[i].index != first[i].index) return false;
        if (std::fabs(second[i].time - first[i].time) > std::max(0.00051f, 1e-6f * std::fabs(first[i].time)))
            return false;
    }
    return true;
}

inline bool HistoryPathRoundTrips(std::string_view text) {
    using Crashline::HistoryBestManager;
    if (!HistoryDamageRoundTrips(text)) return false;
    auto first = HistoryBestManager::StringToList(text);
    if (!first) return true;
    for (const auto& s : *first)
        for (float v : {s.time, s.position.x, s.position.y, s.position.z, s.rotation.x, s.rotation.y,
                        s.rotation.z, s.rotation.w})
            if (!std::isfinite(v)) return false;  // the reader never lets one through
    const std::string written = HistoryBestManager::ListToString(*first);
    auto second = HistoryBestManager::StringToList(written);
    if (!second || second->size() != first->size()) return false;
    // Seven significant digits hold a float to within 5E-07 of itself; the time keeps three
    // decimals. Tiny magnitudes may come back as zero.
    auto near = [](float a, float b, float absolute) {
        return std::fabs(a - b) <= std::max(absolute, 1e-6f * std::max(std::fabs(a), std::fabs(b)));
    };
    for (size_t i = 0; i < first->size(); ++i) {
        const auto& a = (*first)[i];
        const auto& b = (*second)[i];
        if (!near(a.time, b.time, 0.00051f)) return false;  // half a millisecond, ties included
        if (!near(a.position.x, b.position.x, 1e-30f) || !near(a.position.y, b.position.y, 1e-30f) ||
            !near(a.position.z, b.position.z, 1e-30f))
            return false;
        if (!near(a.rotation.x, b.rotation.x, 1e-6f) || !near(a.rotation.y, b.rotation.y, 1e-6f) ||
            !near(a.rotation.z, b.rotation.z, 1e-6f) || !near(a.rotation.w, b.rotation.w, 1e-6f))
            return false;
    }
    return true;
}

}  // namespace fuzzing
