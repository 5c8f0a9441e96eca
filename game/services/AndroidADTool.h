#pragma once
// AndroidADTool: the publisher's Android tool class "com.orvo.game.AndroidADTool" — the
// banner view holder used by the 4399 banner and the signing certificate's digest. View
// calls are posted to the Android UI thread, where Android requires them.
#include <string>

#include "engine/android/AndroidJavaObject.h"

namespace Crashline {

class AndroidADTool {
  public:
    static constexpr const char* kClassName = "com.orvo.game.AndroidADTool";
    /// A new instance of the tool class at every call.
    static engine::AndroidJavaObject Tool();
    /// The signing certificate's SHA1 digest as the tool reports it for the current activity.
    static std::string SHA1();
    /// Posts the tool's AddBannerView(view) to the main looper.
    static void AddBannerView(const engine::AndroidJavaObject& view);
    /// Posts the tool's ShowBannerView to the main looper.
    static void ShowBanner();
    /// Posts the tool's HideBannerView to the main looper.
    static void HideBanner();
};

}  // namespace Crashline
