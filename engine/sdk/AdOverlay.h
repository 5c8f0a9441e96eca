#pragma once
// What a desktop player sees of an advert: one overlay canvas above everything else.
// Videos, interstitials and splashes come from the template "Protos/SDK/AdOverlay"
// (a full-screen blocker that takes every press meant for the game, and one pane per kind);
// banners from "Protos/SDK/AdBanner" (a strip at the bottom that blocks nothing else).
//
// A video shows its network and a countdown; its close button works at any time, and a
// close before the countdown ran out is an early close. An interstitial shows its picture
// and a close button; a splash counts down next to its "跳过" (skip) button. Countdowns run
// on unscaled time. How an unwatched overlay ends is the AdSimulation's policy (Ending).
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/sdk/AdSimulation.h"

namespace engine {

class GameObject;

class AdOverlayView : public Behaviour {
  public:
    enum class Ending {
        Manual,      // waits for its close button
        WatchToEnd,  // closes itself when the countdown has run out
        CloseEarly,  // closes itself one second in
        Now          // a scripted outcome: closes on its first frame
    };

    /// Opens an overlay (kept across scene loads) for the show `showId`; nullptr when the
    /// template is missing (logged; the show then ends at once as watched).
    static GameObject* Open(uint64_t showId, const std::string& network, AdFormat format, float seconds,
                            Ending ending);

    /// The close button (the splash's skip button).
    void Close();
    /// The advert's picture was tapped.
    void Click();

    uint64_t showId = 0;
    AdFormat format = AdFormat::Interstitial;
    std::string network;
    /// Unscaled seconds left on the countdown.
    float remaining = 0;
    Ending ending = Ending::Manual;

  protected:
    void Update() override;

  private:
    void Refresh();
    void End(bool watched);
    float open_ = 0;
    bool clicked_ = false;
    bool ended_ = false;
};

}  // namespace engine
