#include "game/compliance/AuthMgr.h"

#include <cctype>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "engine/web/WebRequest.h"
#include "game/common/BuildSettings.h"
#include "game/compliance/AuthUtils.h"
#include "game/compliance/HykbAntiManager.h"
#include "game/compliance/PopPanel.h"
#include "game/compliance/PrivacyPopUp.h"
#include "game/compliance/ResponseInfo.h"
#include "game/compliance/TourForceAuthPanel.h"

namespace Crashline {
namespace {
// Set in Start, so ins() returns null until the first manager has started.
engine::Ref<AuthMgr> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });

struct SpendRule {
    int below;           // applies to ages under this
    int singleLimit;     // one purchase above this is refused (-1: every purchase)
    int monthLimit;      // refused once the month's total is above this
    const char* single;  // messages
    const char* month;
};
// Rows must stay in rising age order, because IsCanBuy stops at the first one that fits. Ages of
// 18 and over match no row and are not limited. The first row refuses every purchase by its single
// limit, so its empty month message is never shown.
constexpr SpendRule kRules[] = {
    {8, -1, -1, "您未满8岁，不能消费", ""},
    {16, 50, 200, "您未满16岁，单次消费金额不能超过50元", "您未满16岁，本月累计消费不能超过200元"},
    {18, 100, 400, "您未满18岁，单次消费金额不能超过100元", "您未满18岁，本月累计消费不能超过400元"},
};

// With nothing stored the month reads as 0, which matches no real month, so the total starts
// afresh.
bool SameMonth(const engine::DateTime& now) {
    // Older stores kept only the month; such a month is taken as this year's.
    int year = engine::PlayerPrefs::GetInt("ConsumeYear", now.year);
    return engine::PlayerPrefs::GetInt("ConsumeMonth", 0) == now.month && year == now.year;
}
}  // namespace

ENGINE_COMPONENT(AuthMgr) {
    t.Field("GameKey", &AuthMgr::GameKey).Field("isOnline", &AuthMgr::isOnline);
}

AuthMgr* AuthMgr::ins() {
    return g_instance.Get();
}

void AuthMgr::Start() {
    if (g_instance && g_instance.Get() != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    g_instance = this;
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    if (GameKey.empty()) GameKey = BuildSettings::Get("AntiAddictionGameKey");
    if (isOnline && AuthUtils::ServiceUrl("").empty()) {
        engine::Log::Info("compliance",
                          "no anti-addiction address: identity numbers are checked by the local rules only");
        // Going offline makes Verification accept a number on the local check alone, and stops the
        // report on quitting.
        isOnline = false;
    }
    // The Hykb store's builds also run that store's own anti-addiction library.
    if (IsHykbChannel(BuildSettings::Get("Channel"))) HykbAntiManager::CreateSDK(GetTransform());
    StartCoroutine(StartUp());
}

// Ignores case: "HYKB" matches, "hykb2" does not. The length test also keeps the index within both
// texts.
bool AuthMgr::IsHykbChannel(std::string_view channel) {
    if (channel.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(channel[i])) != "hykb"[i]) return false;
    return true;
}

void AuthMgr::OnDestroy() {
    // A duplicate destroyed by Start must not clear the registration of the live manager.
    if (g_instance.Get() == this) g_instance = nullptr;
}

// The trimmed body must be one whole non-zero integer: " 2\n" is a play day, while "0", "2 days",
// an error page or an overflowing number is not.
bool AuthMgr::IsPlayDayAnswer(std::string_view body) {
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!body.empty() && isSpace(body.front())) body.remove_prefix(1);
    while (!body.empty() && isSpace(body.back())) body.remove_suffix(1);
    if (body.empty()) return false;
    long long value = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    return ec == std::errc() && end == body.data() + body.size() && value != 0;
}

// The look-up can only add a play day: on a failure or timeout the Friday result stands.
// InitIdentity comes last because the watch it may start reads canPlayDate on its first pass.
engine::Routine AuthMgr::StartUp() {
    engine::DateTime today = engine::WallClock::Now();
    canPlayDate = today.weekday == 5;
    std::string host = BuildSettings::Get("HolidayHost");
    while (!host.empty() && host.back() == '/') host.pop_back();
    if (host.empty()) {
        engine::Log::Info("compliance", "no holiday lookup address: only Fridays are play days for minors");
    } else {
        auto req = engine::WebRequest::Get(
            host + "/jiari/?d=" + fmt::format("{:04}{:02}{:02}", today.year, today.month, today.day));
        req.SetTimeout(kHolidayTimeoutSeconds);
        req.SendWebRequest();
        co_await req;
        if (req.Succeeded() && IsPlayDayAnswer(req.Text())) canPlayDate = true;
    }
    holidayChecked_ = true;
    InitIdentity();
}

void AuthMgr::InitIdentity() {
    auth = AuthClass::CreateAuth();
    if (auth) {
        if (auth->age <= 17 && !watching_) {
            watching_ = true;
            StartCoroutine(PlayTimeWatch());
        }
        ShowPrivacyPrompt();
        return;
    }
    if (panel_) return;  // already asking
    engine::GameObject* go = AuthUtils::LoadPanel("Tour_ForceAuthPanel");
    auto* panel = go ? go->GetComponent<TourForceAuthPanel>() : nullptr;
    if (!panel) return;
    // The panel outlives the boot scene: the player is asked until a check passes.
    engine::GameObject::DontDestroyOnLoad(go);
    panel_ = panel;
    engine::Ref<AuthMgr> self(this);
    TourForceAuthPanel::VeryCB very = [self](const std::string& name, const std::string& id,
                                             std::function<void()> ok, std::function<void()> wrong,
                                             std::function<void()> serviceError) {
        if (AuthMgr* m = self.Get())
            m->Verification(name, id, std::move(ok), std::move(wrong), std::move(serviceError));
    };
    panel->OnInit({very});
}

void AuthMgr::ShowPrivacyPrompt() {
    PrivacyPopUp::Show();
}

void AuthMgr::Verification(const std::string& name, const std::string& id, std::function<void()> correctCB,
                           std::function<void()> wrongCB, std::function<void()> serviceErrorCB) {
    if (!AuthUtils::CheckIDCard(id)) {
        if (wrongCB) wrongCB();
        return;
    }
    engine::Ref<AuthMgr> self(this);
    auto passed = [self, correctCB](const std::string& number, const std::string& pi) {
        if (correctCB) correctCB();
        auto birth = AuthUtils::BirthOf(number);
        if (!birth) return;
        engine::PlayerPrefs::SetString("PlayerBir", birth->ToString());
        engine::PlayerPrefs::Save();
        engine::Log::Info("compliance", "identity accepted (pi {})", MaskPi(pi));
        if (AuthMgr* m = self.Get()) m->InitIdentity();
    };
    if (!isOnline) {
        passed(id, engine::PlayerPrefs::GetString("PlayerPi", ""));
        return;
    }
    AuthUtils::ViriReq(this, id, name, passed, std::move(wrongCB), std::move(serviceErrorCB));
}

engine::Routine AuthMgr::PlayTimeWatch() {
    while (true) {
        engine::DateTime now = engine::WallClock::Now();
        if (canPlayDate && now.hour == 20) {
            // Real seconds: a paused game (time scale near 0) must not stop the clock.
            co_await engine::WaitForSecondsRealtime{kWatchSeconds};
            continue;
        }
        engine::Log::Info("compliance", "outside the minors' play window ({}); closing the game",
                          now.ToString());
        // Kept across scene loads like the identity panel: a scene change must not lift it.
        PopPanel* pop = PopPanel::Show(kPlayTimeMessage, [] { engine::Application::Quit(); });
        if (!pop) break;
        engine::GameObject::DontDestroyOnLoad(pop->GetGameObject());
        // The panel takes every touch, but a desktop keyboard still reaches the car: the game
        // stands still behind the message until it is closed (and the game quits).
        engine::Ref<PopPanel> message(pop);
        while (message) {
            engine::Time::SetTimeScale(0);
            co_await engine::NextFrame{};
        }
        break;
    }
    watching_ = false;
}

// A total from an earlier month reads as 0 here but stays in the store until Consume resets it.
int AuthMgr::MonthConsume() {
    return SameMonth(engine::WallClock::Now()) ? engine::PlayerPrefs::GetInt("Consume", 0) : 0;
}

// At age 12 the first row is skipped and the second applies: 51 is refused by the single limit,
// while 50 goes on to the month check.
bool AuthMgr::IsCanBuy(int value) {
    if (!auth) {
        engine::Log::Warning("compliance", "purchase refused: the player has not been identified");
        return false;
    }
    int total = MonthConsume();
    const char* refusal = nullptr;
    for (const SpendRule& r : kRules) {
        if (auth->age >= r.below) continue;
        if (r.singleLimit < 0 || value > r.singleLimit)
            refusal = r.single;
        else if (total > r.monthLimit)
            refusal = r.month;
        break;
    }
    if (!refusal) return true;
    PopPanel::Show(refusal, [] {});
    return false;
}

void AuthMgr::Consume(int value) {
    engine::DateTime now = engine::WallClock::Now();
    if (!SameMonth(now)) engine::PlayerPrefs::SetInt("Consume", 0);
    engine::PlayerPrefs::SetInt("ConsumeMonth", now.month);
    engine::PlayerPrefs::SetInt("ConsumeYear", now.year);
    engine::PlayerPrefs::SetInt(
        "Consume", engine::Mathf::AddSaturated(engine::PlayerPrefs::GetInt("Consume", 0), value));
    engine::PlayerPrefs::Save();
}

void AuthMgr::OnApplicationQuit() {
    if (g_instance.Get() != this || !isOnline) return;
    // A game closed while the holiday lookup still runs has not built its identity yet; the
    // stored birth date is what the report needs.
    if (!auth && !BirthDate::Parse(engine::PlayerPrefs::GetString("PlayerBir", ""))) return;
    AuthUtils::BehaviorReport();
}

}  // namespace Crashline
