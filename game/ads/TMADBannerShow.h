#pragma once
// TMADBannerShow: marks a screen that carries the banner. While at least one marked screen
// is active the front door is asked to show the banner; when the last one goes, to hide
// it. The checks after an enable, a disable or a destroy wait 0.1 s so one screen (or scene)
// can replace another without the banner going away and coming back.
//
// The 0.1 s runs on unscaled time (a paused game, time scale 0.00001, still hides and shows
// banners) and is counted class-wide, because a disabled marker cannot run anything itself:
// TMADManager's Update calls RunPendingChecks every frame.
#include <vector>

#include "engine/core/Behaviour.h"

namespace Crashline {

class TMADBannerShow : public engine::Behaviour {
  public:
    static constexpr double kCheckDelay = 0.1;
    /// The enabled markers (class-wide, for the whole process).
    static std::vector<engine::Ref<TMADBannerShow>> showList;

    /// Shows the banner when any marker is enabled.
    static void CheckShowBanner();
    /// Hides the banner when no marker is enabled.
    static void CheckHideBanner();
    /// Runs the show and hide checks whose delay has passed (unscaled time).
    static void RunPendingChecks();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void RemoveSelf();
};

}  // namespace Crashline
