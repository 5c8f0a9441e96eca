#pragma once
// TMUtils: small helpers over the Android bridge for the service layer — the current
// activity, work posted to the Android UI thread through one Handler on the main looper,
// Java maps read into C++ maps, the uptime clock and removing views from their parents.
// On desktop all of it runs against the simulated device.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/android/AndroidJavaObject.h"
#include "game/services/TMRunnable.h"

namespace Crashline {

class TMUtils {
  public:
    /// True when the screen is wider than it is high.
    static bool IsLandScreen();
    /// The engine player's current activity, fetched once and then cached (a null object
    /// while the platform has none; that is not cached).
    static engine::AndroidJavaObject GetActivity();
    /// Posts the runnable to the Android UI thread through a Handler on the main looper
    /// (made on first use). Does nothing for a null runnable.
    static void RunInMainThread(std::shared_ptr<TMRunnable> runnable);
    /// Wraps the action in a runnable and posts it like RunInMainThread.
    static void ActionRunRannable(std::function<void()> action);
    /// The Java map's entries (key text -> value's toString); nullopt for a null map, an
    /// empty map for an empty one.
    static std::optional<std::map<std::string, std::string>> ConvertAndroidMapToDictionary(
        const engine::AndroidJavaObject& map);
    /// android.os.SystemClock.elapsedRealtime: milliseconds since the device booted.
    static int64_t GetSystemClockElapsedRealtime();
    /// When the view has a parent that is a ViewGroup, posts its removal from that parent to
    /// the UI thread; otherwise does nothing.
    static void RemoveFromSuperView(const engine::AndroidJavaObject& view);
    /// When the object is a ViewGroup, posts removeAllViews to the UI thread.
    static void RemoveAllViewsInViewGroup(const engine::AndroidJavaObject& group);

    /// True when the object is an android.view.ViewGroup (false for a null object).
    static bool IsViewGroup(const engine::AndroidJavaObject& object);
};

}  // namespace Crashline
