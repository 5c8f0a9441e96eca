#pragma once
// The seam under the Android bridge. The desktop build's backend is AndroidSimulation
// (simulated Java classes written in C++); a JNI backend for device builds plugs in here.
#include <functional>
#include <string_view>

#include "engine/android/JavaValue.h"

namespace engine {

class AndroidBackend {
  public:
    virtual ~AndroidBackend() = default;

    virtual JavaResult NewObject(std::string_view className, const JavaArgs& args) = 0;
    virtual JavaResult CallStatic(std::string_view className, std::string_view method,
                                  const JavaArgs& args) = 0;
    virtual JavaResult Call(const JavaObjectPtr& self, std::string_view method, const JavaArgs& args) = 0;
    virtual JavaResult GetStatic(std::string_view className, std::string_view field) = 0;
    virtual JavaResult SetStatic(std::string_view className, std::string_view field, JavaValue value) = 0;
    virtual JavaResult Get(const JavaObjectPtr& self, std::string_view field) = 0;
    virtual JavaResult Set(const JavaObjectPtr& self, std::string_view field, JavaValue value) = 0;
    /// True when the class exists.
    virtual bool HasClass(std::string_view className) = 0;
    /// Runs `work` on the Android UI thread (in the simulation: on the main thread, at
    /// the start of the next frame, in the order posted).
    virtual void RunOnUiThread(std::function<void()> work) = 0;

    /// The current App's backend.
    static AndroidBackend& Current();
};

}  // namespace engine
