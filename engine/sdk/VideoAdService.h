#pragma once
// The engine's built-in video-advert service: initialise with the application id, ask
// whether the default placement is ready, show it with a result callback. One result per
// show: finished, skipped or failed. On desktop the network is the App's AdSimulation
// (network name "Pavo"): the service keeps one video loaded after Initialize and loads the
// next after every show; a failed load is retried after 5 s, doubling up to 5 minutes.
//
//   engine::VideoAdService::Initialize(appId);
//   if (engine::VideoAdService::IsReady())
//       engine::VideoAdService::Show([](engine::VideoAdService::ShowResult r) { ... });
#include <functional>
#include <string>

namespace engine {

class VideoAdService {
  public:
    enum class ShowResult { Finished, Skipped, Failed };
    static inline constexpr const char* kNetwork = "Pavo";
    static inline constexpr const char* kDefaultPlacement = "rewardedVideo";

    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static bool IsReady();
    /// Shows the default placement; `done` runs once, later. Not ready: Failed at once (later).
    static void Show(std::function<void(ShowResult)> done);
    /// "Finished", "Skipped", "Failed".
    static const char* ResultName(ShowResult result);
};

}  // namespace engine
