#pragma once
// GDTIntersititial: the Tencent GDT full-screen video (a unified interstitial loaded in
// full-screen form). Loaded unmuted; every close loads the next; a load error loads again
// after a back-off of 10 s, doubling up to kMaxBackoff (scaled time; reset by a success).
// The facade never shows it.
#include <memory>

#include "engine/android/AndroidJavaObject.h"
#include "engine/android/AndroidJavaProxy.h"
#include "engine/core/Behaviour.h"

namespace Crashline {

class GDTIntersititial : public engine::Behaviour {
  public:
    static bool isLoaded;
    static constexpr float kFirstBackoff = 10, kMaxBackoff = 160;
    engine::AndroidJavaObject noVideoAd, videoAd, fullScreenVideoAd;

    void LoadFullScreenVideoAd();
    void LoadFullScreenVideoAdDelay(float seconds);
    void ShowFullScreenVideoAd();
    /// Seconds the next retry after an error waits (0 before the first error).
    float Backoff() const { return backoff_; }

  private:
    std::shared_ptr<engine::AndroidJavaProxy> listener_;
    float backoff_ = 0;
};

}  // namespace Crashline
