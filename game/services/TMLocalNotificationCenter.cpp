/*
 * Keeps a process-wide reference to the component that woke last, dropped when that component is
 * destroyed or the process state is reset.
 */
#include "game/services/TMLocalNotificationCenter.h"

#include "engine/core/ProcessState.h"
#include "engine/serial/Reflect.h"

namespace Crashline {
namespace {
engine::Ref<TMLocalNotificationCenter> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

ENGINE_COMPONENT(TMLocalNotificationCenter) {}

TMLocalNotificationCenter* TMLocalNotificationCenter::Instance() {
    return g_instance.Get();
}

void TMLocalNotificationCenter::Awake() {
    g_instance = this;
}

void TMLocalNotificationCenter::OnDestroy() {
    // A newer instance may already have replaced this one, and its registration must survive the
    // older one's destruction.
    if (g_instance.Get() == this) g_instance = nullptr;
}

}  // namespace Crashline
