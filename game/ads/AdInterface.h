#pragma once
// AdInterface: what the advert facade asks of every network adapter. `showBanner` and
// `showInterstitial` are flags the facade writes (true shows, false hides; some adapters act
// on any write); `isInterstitialLoaded` says whether a show would succeed now. Adapters that
// report closes raise the parameterless events below; the facade subscribes to them.
#include <string>

#include "engine/core/Event.h"

namespace Crashline {

class AdInterface {
  public:
    virtual ~AdInterface() = default;

    virtual bool showBanner() const { return _showBanner; }
    virtual void SetShowBanner(bool value) { _showBanner = value; }
    virtual bool showInterstitial() const { return _showInterstitial; }
    virtual void SetShowInterstitial(bool value) { _showInterstitial = value; }
    virtual bool isInterstitialLoaded() { return false; }
    /// The adapter's class name, for log lines.
    virtual const char* Name() const = 0;

    engine::Event<> onInterstitialClosed;
    engine::Event<> onInterstitialNotFinishClosed;
    engine::Event<> onInterstitialShowUnloaded;

  protected:
    bool _showBanner = false;
    bool _showInterstitial = false;
};

}  // namespace Crashline
