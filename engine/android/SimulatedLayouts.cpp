// The activity's view tree as advert packages reach it: findViewById(android.R.id.content)
// gives the activity's root layout (a FrameLayout, made with the activity), and new
// FrameLayouts can be added to it. Views are touched on the UI thread only (ViewGroup).
#include "engine/android/AndroidSimulation.h"

namespace engine {
namespace {

constexpr const char* kFrameLayout = "android.widget.FrameLayout";
constexpr int kContentId = 16908290;  // android.R.id.content

SimulatedClassRegistration frameLayoutClass(kFrameLayout, [](SimulatedClass& c) {
    c.Extends("android.view.ViewGroup").Constructor([](JavaCall& call) {
        if (!call.Arg(0).AsObject()) return call.Throw("java.lang.NullPointerException", "context is null");
        return JavaValue{};
    });
});

SimulatedClassRegistration rIdClass("android.R$id",
                                    [](SimulatedClass& c) { c.StaticField("content", kContentId); });

SimulatedClassRegistration activityViews("android.app.Activity", [](SimulatedClass& c) {
    c.Method("findViewById", [](JavaCall& call) {
        if (call.Arg(0).AsInt().value_or(0) != kContentId) return JavaValue{};
        JavaValue& root = call.self->fields["mContentParent"];
        if (root.IsNull()) root = JavaValue(call.sim.MakeObject(kFrameLayout));
        return root;
    });
});

}  // namespace
}  // namespace engine
