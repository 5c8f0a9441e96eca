/*
 * Connects the store's Java library to the game. CreateSDK makes the object, Awake publishes it as
 * the instance, and Start starts the library and keeps the current activity in context_, which
 * OnFcm and Leave need later. Reports travel from the Java listener into OnFcm, which either shuts
 * down or fetches the user. Destroying the object releases the library.
 */
#include "game/compliance/HykbAntiManager.h"

#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/serial/Instantiate.h"
#include "engine/serial/Reflect.h"
#include "engine/serial/Resources.h"
#include "engine/ui/UiService.h"
#include "game/common/BuildSettings.h"

namespace Crashline {
namespace {
constexpr const char* kBuilder = "com.m3839.union.fcm.UnionFcmParam$Builder";
constexpr const char* kSdk = "com.m3839.union.fcm.UnionFcmSDK";
constexpr const char* kLaunch = "com.m3839.fcm.sdk.LaunchActivity";
engine::Ref<HykbAntiManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });
}  // namespace

ENGINE_COMPONENT(HykbAntiManager) {
    t.Field("GameID", &HykbAntiManager::GameID);
}

HykbAntiManager* HykbAntiManager::Instance() {
    return g_instance.Get();
}

engine::GameObject* HykbAntiManager::CreateSDK(engine::Transform* parent) {
    engine::GameObject* proto = engine::Resources::LoadTemplate("Protos/SDK/HYKBManager");
    if (!proto) {
        engine::Log::Error("compliance", "template HYKBManager is missing");
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(proto, parent, false);
    if (go) go->SetName("HYKBManager");
    return go;
}

void HykbAntiManager::Awake() {
    g_instance = this;
}

void HykbAntiManager::Start() {
    if (GameID.empty()) GameID = BuildSettings::Get("HykbGameID");
    engine::Vector2 screen = engine::App::Current().Get<engine::ui::UiService>().ScreenSize();
    // A square screen counts as upright: 1080 x 1920 gives 1, 1920 x 1080 gives 0.
    int orientation = screen.y >= screen.x ? 1 : 0;
    engine::AndroidJavaObject builder(kBuilder);
    // Each call is made on the object the previous one returned, so "build" must stay last: its
    // result is what initSDK receives.
    engine::AndroidJavaObject param =
        builder.Call<engine::AndroidJavaObject>("setGameId", GameID)
            .Call<engine::AndroidJavaObject>("setDefaultPassword", BuildSettings::Get("HykbDefaultPassword"))
            .Call<engine::AndroidJavaObject>("setContact", BuildSettings::Get("HykbContact"))
            .Call<engine::AndroidJavaObject>("setOrientation", orientation)
            .Call<engine::AndroidJavaObject>("build");
    context_ = engine::AndroidJavaClass("com.unity3d.player.UnityPlayer")
                   .GetStatic<engine::AndroidJavaObject>("currentActivity");
    listener_ = std::make_shared<engine::AndroidJavaProxy>("com.m3839.union.fcm.UnionFcmListener");
    // The listener may be called after this component is gone, so it captures a Ref and tests it
    // on each report; a captured `this` would dangle.
    engine::Ref<HykbAntiManager> self(this);
    listener_->On("onFcm", [self](const engine::JavaArgs& a) {
        // Missing or unreadable arguments become 0 and an empty message. Code 0 matches no case in
        // OnFcm, so such a report is only logged.
        int code = a.size() > 0 ? a[0].AsInt().value_or(0) : 0;
        std::string msg = a.size() > 1 ? a[1].AsString().value_or("") : "";
        if (HykbAntiManager* m = self.Get()) m->OnFcm(code, msg);
    });
    engine::AndroidJavaClass sdk(kSdk);
    sdk.CallStatic("initSDK", context_, param, listener_);
    sdk.CallStatic("setDebug", true);
}

void HykbAntiManager::OnFcm(int code, const std::string& msg) {
    engine::Log::Info("compliance", "code = {},msg = {}", code, msg);
    if (code == 2005) {
        engine::AndroidJavaClass launch(kLaunch);
        // Read before "finish" and "exit" run, so the test below judges the value as it was before
        // the shutdown calls. Moving it down could change whether Quit is reached.
        auto launchObject = launch.GetStatic<engine::AndroidJavaObject>("launchActivity");
        context_.Call("finish");
        launch.CallStatic("exit");
        if (!launchObject.IsNull()) {
            engine::Log::Info("compliance", "launchobject 不为空");
            engine::Application::Quit();
        } else {
            engine::Log::Info("compliance", "launchobject 为空");
        }
    } else if (code == 100) {
        user_ = engine::AndroidJavaClass(kSdk).CallStatic<engine::AndroidJavaObject>("getUser");
    }
}

// Unlike the 2005 case, this quits without looking at "launchActivity".
void HykbAntiManager::Leave() {
    context_.Call("finish");
    engine::AndroidJavaClass(kLaunch).CallStatic("exit");
    engine::Application::Quit();
}

void HykbAntiManager::Update() {
    // Escape is the Android back key.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Leave();
}

void HykbAntiManager::OnDestroy() {
    engine::AndroidJavaClass(kSdk).CallStatic("releaseSDK");
    engine::Log::Info("compliance", "destroy : 游戏对象被销毁了");
    // Cleared only while it still points here. If a second manager woke up before this one was
    // destroyed, Awake has already published the newer one, and that must stay.
    if (g_instance.Get() == this) g_instance = nullptr;
}

}  // namespace Crashline
