/*
 * Tells the analytics SDK when the application pauses, resumes or quits, from an object that
 * outlives its scene.
 */
#include "game/analytics/UmengLifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/serial/Reflect.h"

namespace Crashline {

ENGINE_COMPONENT(UmengLifecycle) {}

void UmengLifecycle::Awake() {
    // Otherwise the object would go with its scene and later pauses would not reach the SDK.
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
}

void UmengLifecycle::OnApplicationPause(bool paused) {
    if (paused)
        engine::AnalyticsSdk::Current().OnPause();
    else
        engine::AnalyticsSdk::Current().OnResume();
}

void UmengLifecycle::OnApplicationQuit() {
    engine::AnalyticsSdk::Current().OnKillProcess();
}

}  // namespace Crashline
