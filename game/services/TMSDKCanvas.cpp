/*
 * Makes the publisher canvas reachable through Instance from Awake until OnDestroy, and exposes
 * its popup reference to serialized data.
 */
#include "game/services/TMSDKCanvas.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"

namespace Crashline {
namespace {
engine::Ref<TMSDKCanvas> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

ENGINE_COMPONENT(TMSDKCanvas) {
    t.Field("privacyPopUp", &TMSDKCanvas::privacyPopUp);
}

TMSDKCanvas* TMSDKCanvas::Instance() {
    return g_instance.Get();
}

void TMSDKCanvas::Awake() {
    g_instance = this;
}

void TMSDKCanvas::OnDestroy() {
    // Destroying a duplicate must not unregister the canvas that woke after it.
    if (g_instance.Get() == this) g_instance = nullptr;
}

}  // namespace Crashline
