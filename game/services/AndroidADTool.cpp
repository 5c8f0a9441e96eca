/*
 * Forwards calls by method name to a Java helper object: the digest is read directly and returned
 * to the caller, while banner calls are handed over as lambdas and return nothing.
 */
#include "game/services/AndroidADTool.h"

#include "game/services/TMUtils.h"

namespace Crashline {

engine::AndroidJavaObject AndroidADTool::Tool() {
    return engine::AndroidJavaObject(kClassName);
}

std::string AndroidADTool::SHA1() {
    return Tool().Call<std::string>("GetSHA1", TMUtils::GetActivity());
}

void AndroidADTool::AddBannerView(const engine::AndroidJavaObject& view) {
    // The view is captured by value because the lambda may run after the caller's reference has
    // gone.
    TMUtils::ActionRunRannable([view] { Tool().Call("AddBannerView", view); });
}

void AndroidADTool::ShowBanner() {
    TMUtils::ActionRunRannable([] { Tool().Call("ShowBannerView"); });
}

void AndroidADTool::HideBanner() {
    TMUtils::ActionRunRannable([] { Tool().Call("HideBannerView"); });
}

}  // namespace Crashline
