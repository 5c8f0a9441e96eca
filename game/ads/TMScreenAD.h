#pragma once
// TMScreenAD: the publisher's own full-screen picture adverts. The list is built from the
// online parameters "TMADImageUrl"+i and "TMADLineUrl"+i (i = 0..99, gaps allowed) when
// the component starts and again whenever the parameters arrive; each unit downloads its
// picture at once. ShowAD picks one downloaded unit at random and shows it, at most once per
// "TMADWaitTime" minutes (stored across runs in "TMADNextADTime"), never in review mode.
//
// "TMADNextADTime" holds the earliest next show in whole seconds of local time counted from
// the year 1 (100 ns ticks / 10^7). Absent, or not a whole number (logged once), it is the
// smallest 64-bit value: the next advert is not held back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/ads/TMScreenADCanvas.h"
#include "game/ads/TMScreenADUnit.h"

namespace Crashline {

class TMScreenAD : public engine::Behaviour {
  public:
    static TMScreenAD* Instance();
    static constexpr int kMaxUnits = 100;

    engine::Ref<TMScreenADCanvas> canvas;
    std::vector<engine::Ref<TMScreenADUnit>> adList;
    std::string imageKey = "TMADImageUrl";
    std::string linkKey = "TMADLineUrl";

    /// Builds the list from the online parameters. A unit whose two addresses are unchanged
    /// is kept with its picture; the others are replaced, so a second Init never duplicates.
    void Init();
    /// Shows one screen advert if the rules allow (see above).
    static void ShowAD();

    /// Local time now in whole seconds since 0001-01-01 (the stored value's unit).
    static int64_t NowSeconds();
    /// A stored "TMADNextADTime": the whole number it holds, nullopt for anything else.
    static std::optional<int64_t> ParseNextADTime(std::string_view text);
    /// The stored value as the show rule reads it (absent or unreadable: the smallest value).
    static int64_t NextADTime();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Crashline
