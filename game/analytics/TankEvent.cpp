/*
 * Reports the process start and the start and end of levels by one of two routes, picked on each
 * call from ServiceConfig::IsOverSea(). Overseas, StartEvent checks consent and runs a coroutine
 * that packs the event into a URL and sends it as a GET. Otherwise the calls go straight to the
 * analytics SDK. The level methods call StartEvent without a test of their own because it does
 * nothing outside the overseas build. firstGame is shared by the whole process, so a component
 * made by a later scene load reports no second start.
 */
#include "game/analytics/TankEvent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/serial/Reflect.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"
#include "game/common/BuildSettings.h"
#include "game/services/ConsentGate.h"
#include "game/services/ServiceConfig.h"

namespace Crashline {
namespace {
engine::Ref<TankEvent> g_instance;
}

bool TankEvent::firstGame = true;
static engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    TankEvent::firstGame = true;
});

ENGINE_COMPONENT(TankEvent) {
    t.Field("hostUrl", &TankEvent::hostUrl);
}

TankEvent* TankEvent::Instance() {
    return g_instance.Get();
}

void TankEvent::Awake() {
    g_instance = this;
    // An address set on the component wins, and the build setting fills in only an empty one.
    // EventUrl puts hostUrl in front of the query, so this has to come before the first event.
    if (hostUrl.empty()) hostUrl = BuildSettings::Get("OverseasEventHost");
}

void TankEvent::Start() {
    if (!firstGame) return;
    StartEvent("index", "0", "1");
    firstGame = false;
    if (!ServiceConfig::IsOverSea()) StartCoroutine(SendStartGame());
}

engine::Routine TankEvent::SendStartGame() {
    // The SDK starts when the switch record arrives, a moment after this; it ignores calls
    // made before, so the game's start waits for it.
    while (!engine::AnalyticsSdk::Current().Started()) co_await engine::NextFrame{};
    engine::AnalyticsSdk::Current().Event("StartGame");
}

void TankEvent::EventStartLevel(int level) {
    std::string n = std::to_string(level);
    // Status "-1" marks a level start. EventLevelEnd uses the same "round" type with "1" or "0",
    // so the status alone tells the three apart.
    StartEvent("round", n, "-1");
    if (ServiceConfig::IsOverSea()) return;
    engine::AnalyticsSdk::Current().Event("StartLevel", "Level:" + n);
    engine::AnalyticsSdk::Current().StartLevel(n);
}

// A win in level 3 becomes "round", "3", "1" overseas, and "Level:3,Win" followed by
// FinishLevel("3") on the other route.
void TankEvent::EventLevelEnd(int level, bool isWin) {
    std::string n = std::to_string(level);
    StartEvent("round", n, isWin ? "1" : "0");
    if (ServiceConfig::IsOverSea()) return;
    engine::AnalyticsSdk::Current().Event("LevelResult", "Level:" + n + (isWin ? ",Win" : ",Lost"));
    if (isWin)
        engine::AnalyticsSdk::Current().FinishLevel(n);
    else
        engine::AnalyticsSdk::Current().FailLevel(n);
}

std::string TankEvent::EventUrl(const std::string& pos_type, const std::string& pos_num,
                                const std::string& status) const {
    // Keys in this order, as the endpoint expects them.
    nlohmann::ordered_json content;
    content["app_bundle_id"] = engine::Application::Identifier();
    content["app_version"] = engine::Application::Version();
    content["app_os"] = "2";
    content["uid"] = engine::Application::DeviceUniqueIdentifier();
    content["pos_type"] = pos_type;
    content["pos_num"] = pos_num;
    content["status"] = status;
    // The JSON is full of quotes and braces; escaping keeps it a single query value.
    return hostUrl + "?content=" + engine::Web::EscapeURL(content.dump());
}

void TankEvent::StartEvent(const std::string& pos_type, const std::string& pos_num,
                           const std::string& status) {
    if (!ServiceConfig::IsOverSea() || !ConsentGate::Allows("analytics", pos_type)) return;
    StartCoroutine(Send(this, pos_type, pos_num, status));
}

// The strings are taken by value because the coroutine outlives the caller's arguments, and the
// component is held by Ref because it may be destroyed during the first wait.
engine::Routine TankEvent::Send(engine::Ref<TankEvent> self, std::string pos_type, std::string pos_num,
                                std::string status) {
    co_await engine::NextFrame{};
    TankEvent* t = self.Get();
    if (!t) co_return;
    // This is the last use of t. The request loop below works on locals only.
    std::string url = t->EventUrl(pos_type, pos_num, status);
    engine::Log::Info("analytics", "url = {}", url);
    auto req = engine::WebRequest::Get(url);
    req.SendWebRequest();
    while (!req.IsDone()) {
        engine::Log::Debug("analytics", "p = {}", req.DownloadProgress());
        co_await engine::NextFrame{};
    }
    engine::Log::Info("analytics", "is done = {}", req.IsDone());
    if (!req.Succeeded())
        engine::Log::Warning("analytics", "www error = {}", req.Error());
    else
        engine::Log::Info("analytics", "www finish = {}", req.Text());
}

}  // namespace Crashline
