/*
 * Wraps Android Java calls for screen, activity, clock, map and view work. Java objects that are
 * needed repeatedly are looked up on demand and kept in one cache, which a process state hook
 * empties. View removal checks types on the calling thread, then packs the change into an
 * ActionRunnable and posts it through the main looper's Handler, so the caller must not count on
 * the view being gone when the method returns.
 */
#include "game/services/TMUtils.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/render/RenderService.h"

namespace Crashline {
namespace {
// Java objects belong to one device (one App); a fresh process fetches them again.
struct Cache {
    engine::AndroidJavaObject activity;
    engine::AndroidJavaObject mainHandler;
    engine::AndroidJavaObject classViewGroup;
};
Cache& C() {
    static Cache c;
    static engine::ProcessStateHook hook([] { C() = Cache{}; });
    return c;
}

const engine::AndroidJavaObject& MainHandler() {
    Cache& c = C();
    // Testing the handle itself, with no separate "done" flag, means a lookup that gave null is
    // tried again on the next call.
    if (c.mainHandler.IsNull()) {
        auto looper = engine::AndroidJavaClass("android.os.Looper")
                          .CallStatic<engine::AndroidJavaObject>("getMainLooper");
        c.mainHandler = engine::AndroidJavaObject("android.os.Handler", looper);
    }
    return c.mainHandler;
}

const engine::AndroidJavaObject& ClassViewGroup() {
    Cache& c = C();
    // isInstance is a method of java.lang.Class, so IsViewGroup needs the Class object itself,
    // which forName returns.
    if (c.classViewGroup.IsNull())
        c.classViewGroup = engine::AndroidJavaClass("java.lang.Class")
                               .CallStatic<engine::AndroidJavaObject>("forName", "android.view.ViewGroup");
    return c.classViewGroup;
}

// Java's String.valueOf for a map key or value: strings as they are, objects through their
// own toString when they have one.
std::string JavaText(const engine::JavaValue& v) {
    if (auto s = v.AsString()) return *s;
    if (v.AsObject()) {
        // When toString fails or gives no string, control falls through to the value's own
        // ToString below.
        engine::JavaResult r = engine::AndroidJavaObject(v.AsObject()).CallResult("toString", {});
        if (r.Ok())
            if (auto s = r.value.AsString()) return *s;
    }
    return v.ToString();
}
}  // namespace

bool TMUtils::IsLandScreen() {
    engine::Vector2 size = engine::App::Current().Get<engine::RenderService>().ScreenSize();
    // The comparison is strict, so a square screen does not count as landscape.
    return size.x > size.y;
}

engine::AndroidJavaObject TMUtils::GetActivity() {
    Cache& c = C();
    if (c.activity.IsNull())
        c.activity = engine::AndroidJavaClass("com.unity3d.player.UnityPlayer")
                         .GetStatic<engine::AndroidJavaObject>("currentActivity");
    return c.activity;
}

void TMUtils::RunInMainThread(std::shared_ptr<TMRunnable> runnable) {
    if (!runnable) return;
    const engine::AndroidJavaObject& handler = MainHandler();
    if (handler.IsNull()) {
        engine::Log::Error("services", "no Handler on the main looper; UI-thread work dropped");
        return;
    }
    // The bool matches the Java return type of Handler.post; the result is not used.
    handler.Call<bool>("post", runnable);
}

void TMUtils::ActionRunRannable(std::function<void()> action) {
    RunInMainThread(std::make_shared<ActionRunnable>(std::move(action)));
}

std::optional<std::map<std::string, std::string>> TMUtils::ConvertAndroidMapToDictionary(
    const engine::AndroidJavaObject& map) {
    if (map.IsNull()) return std::nullopt;
    std::map<std::string, std::string> out;
    auto it = map.Call<engine::AndroidJavaObject>("entrySet").Call<engine::AndroidJavaObject>("iterator");
    if (it.IsNull()) return out;
    while (it.Call<bool>("hasNext")) {
        auto entry = it.Call<engine::AndroidJavaObject>("next");
        if (entry.IsNull()) break;
        // Entries are keyed by text, so two Java keys with the same text, such as the number 1 and
        // the string "1", share one entry and the later value wins.
        out[JavaText(entry.Call<engine::JavaValue>("getKey"))] =
            JavaText(entry.Call<engine::JavaValue>("getValue"));
    }
    return out;
}

int64_t TMUtils::GetSystemClockElapsedRealtime() {
    return engine::AndroidJavaClass("android.os.SystemClock").CallStatic<int64_t>("elapsedRealtime");
}

bool TMUtils::IsViewGroup(const engine::AndroidJavaObject& object) {
    if (object.IsNull()) return false;
    const engine::AndroidJavaObject& cls = ClassViewGroup();
    // isInstance also accepts subclasses, so a LinearLayout passes as a ViewGroup.
    return !cls.IsNull() && cls.Call<bool>("isInstance", object);
}

void TMUtils::RemoveFromSuperView(const engine::AndroidJavaObject& view) {
    if (view.IsNull()) return;
    auto parent = view.Call<engine::AndroidJavaObject>("getParent");
    // Covers a detached view, whose parent is null, and a root view, whose parent is not a
    // ViewGroup and has no removeView.
    if (!IsViewGroup(parent)) return;
    // Both handles are captured by value because the lambda can run after this method has
    // returned. The parent is the one found now, even if the view moves before the removal runs.
    ActionRunRannable([parent, view] { parent.Call("removeView", view); });
}

void TMUtils::RemoveAllViewsInViewGroup(const engine::AndroidJavaObject& group) {
    if (!IsViewGroup(group)) return;
    ActionRunRannable([group] { group.Call("removeAllViews"); });
}

}  // namespace Crashline
