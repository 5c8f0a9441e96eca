#pragma once
// The store channels' Android libraries on the desktop: the app's glue classes for each
// channel's advertising SDK, the channel activities' own methods (consent, login, exit) and
// the OPPO game centre. Adverts go through the AdSimulation (its overlay on screen, its
// scripts in tests) under the network names "Xiaomi", "Oppo", "Vivo", "Huawei" and "JiuYou".
//
// Three glue classes of the app carry the same name in several channel builds with
// different methods (com.unity3d.player.BannerClass, InterstitialClass, RewardClass). A
// device build ships one of them; the simulation serves the one of the channel that runs:
//
//   engine::ChannelSimulation::Serve("Xiaomi");   // the Xiaomi bridge does this when made
//
// Every simulated class records its calls (AndroidSimulation::Calls), keeps its listeners in
// static fields ("loadListener", "showListener", ...) so a test can fire any callback by hand,
// and refuses calls off the UI thread where the real library does
// (android.view.ViewRootImpl$CalledFromWrongThreadException).
#include <string>
#include <string_view>

namespace engine {

class ChannelSimulation {
  public:
    static constexpr const char* kPackage = "com.unity3d.player.";
    /// Defines the shared-name glue classes of `channel` ("Xiaomi", "Huawei", "Vivo") in the
    /// current App's simulation; other channels have no shared names and need nothing.
    static void Serve(std::string_view channel);
    /// The channel served last in this App ("" before any).
    static std::string Served();
};

}  // namespace engine
