#pragma once
// The stored-value reader the screen-advert fuzzer drives, shared with the test that replays
// its corpus.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/ads/TMScreenAD.h"

namespace fuzzing {

/// Stores `text` as "TMADNextADTime" and reads it back as the show rule does. False when the
/// rule's value disagrees with the parse (a number must read as itself and print back the
/// same; anything else must read as the smallest value).
inline bool ReadNextADTimeOnce(std::string_view text) {
    engine::Log::Capture quiet;
    engine::PlayerPrefs::SetString("TMADNextADTime", text);
    int64_t rule = Crashline::TMScreenAD::NextADTime();
    auto parsed = Crashline::TMScreenAD::ParseNextADTime(text);
    engine::PlayerPrefs::DeleteKey("TMADNextADTime");
    if (!parsed) return rule == std::numeric_limits<int64_t>::min();
    return rule == *parsed && Crashline::TMScreenAD::ParseNextADTime(std::to_string(*parsed)) == parsed;
}

}  // namespace fuzzing
