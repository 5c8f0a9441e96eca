/*
 * Builds a set of advert units from configured values and shows a random loaded one, with a wait
 * between shows. Init runs at Start and again whenever onConfigLoaded fires, and it keeps the
 * units whose settings did not change. ShowAD passes through a row of checks, picks a unit, hands
 * it to the canvas and stores the next allowed time in PlayerPrefs, so the wait survives a
 * restart.
 */
#include "game/ads/TMScreenAD.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/Reflect.h"
#include "game/analytics/TMAnalyst.h"
#include "game/services/InterfaceManager.h"
#include "game/services/TMOnlineConfig.h"

namespace Crashline {

ENGINE_COMPONENT(TMScreenAD) {
    t.Field("canvas", &TMScreenAD::canvas)
        .Field("imageKey", &TMScreenAD::imageKey)
        .Field("linkKey", &TMScreenAD::linkKey);
}

namespace {
constexpr const char* kNextKey = "TMADNextADTime";
// Seconds from 0001-01-01 to 1970-01-01 (the stored value counts from the year 1).
constexpr int64_t kEpochFromYearOne = 62135596800;

engine::Ref<TMScreenAD> g_instance;
bool g_badNextLogged = false;
engine::ProcessStateHook g_reset([] {
    g_instance = {};
    g_badNextLogged = false;
});

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years start in March here, so a leap day falls at the end of one. For 1970-01-01, y becomes
    // 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
}  // namespace

TMScreenAD* TMScreenAD::Instance() {
    return g_instance.Get();
}

void TMScreenAD::Awake() {
    if (!g_instance) g_instance = this;
}

void TMScreenAD::Start() {
    Init();
    TMOnlineConfig::onConfigLoaded.Add([this] { Init(); }, this);
}

void TMScreenAD::OnDestroy() {
    // The handler holds a raw this, so it must go together with the component.
    TMOnlineConfig::onConfigLoaded.RemoveOwner(this);
    if (g_instance.Get() == this) g_instance = {};
}

void TMScreenAD::Init() {
    std::vector<engine::Ref<TMScreenADUnit>> old = std::move(adList);
    // A moved-from vector has no promised content, so it is cleared before refilling.
    adList.clear();
    for (int i = 0; i < kMaxUnits; ++i) {
        std::string link = TMAnalyst::GetStringValue(linkKey + std::to_string(i), "");
        std::string image = TMAnalyst::GetStringValue(imageKey + std::to_string(i), "");
        // A slot without an image is skipped, not taken as the end, so slots after a gap still
        // count.
        if (image.empty()) continue;
        engine::Ref<TMScreenADUnit> kept;
        for (auto& u : old) {
            TMScreenADUnit* unit = u.Get();
            if (unit && unit->ID == i && unit->imageUrl == image && unit->linkUrl == link) {
                kept = u;
                // Emptied so that the last loop, which destroys what is left in old, passes over
                // the kept unit. Reuse also spares a second LoadImage.
                u = {};
                break;
            }
        }
        if (!kept) {
            engine::GameObject* go = engine::GameObject::Create("TMScreenADUnit" + std::to_string(i));
            go->GetTransform()->SetParent(GetTransform(), false);
            TMScreenADUnit* unit = go->AddComponent<TMScreenADUnit>();
            unit->imageUrl = image;
            unit->linkUrl = link;
            unit->ID = i;
            unit->LoadImage();
            kept = unit;
        }
        adList.push_back(kept);
    }
    for (auto& u : old)
        if (TMScreenADUnit* unit = u.Get()) engine::Object::Destroy(unit->GetGameObject());
}

int64_t TMScreenAD::NowSeconds() {
    engine::DateTime now = engine::WallClock::Now();
    int64_t local =
        DaysFromCivil(now.year, now.month, now.day) * 86400 + now.hour * 3600 + now.minute * 60 + now.second;
    return local + kEpochFromYearOne;
}

std::optional<int64_t> TMScreenAD::ParseNextADTime(std::string_view text) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;  // what a .NET long parse also takes
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be one number that fits 64 bits: "12x", an empty text and an overflowing
    // value all count as unreadable.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

int64_t TMScreenAD::NextADTime() {
    // The lowest value stands for no stored wait, since no current time is below it. An unreadable
    // text gives the same result.
    if (!engine::PlayerPrefs::HasKey(kNextKey)) return std::numeric_limits<int64_t>::min();
    std::string stored = engine::PlayerPrefs::GetString(kNextKey, "");
    if (auto v = ParseNextADTime(stored)) return *v;
    if (!g_badNextLogged) {
        g_badNextLogged = true;
        engine::Log::Warning("ads", "stored {} \"{}\" is not a number; taken as absent", kNextKey, stored);
    }
    return std::numeric_limits<int64_t>::min();
}

void TMScreenAD::ShowAD() {
    TMScreenAD* self = Instance();
    if (!self || InterfaceManager::IsFakeGame()) return;
    // The wait is in minutes; only a wait that reads as a positive number turns adverts on.
    float wait = TMAnalyst::GetFloatValue("TMADWaitTime", 0);
    if (!std::isfinite(wait) || wait <= 0) return;
    if (self->adList.empty()) return;
    int64_t now = NowSeconds();
    if (now < NextADTime()) return;
    // Only loaded units take part; if there are none, the method returns without storing a new
    // time, so the next call can try again.
    std::vector<TMScreenADUnit*> ready;
    for (auto& u : self->adList)
        if (TMScreenADUnit* unit = u.Get(); unit && unit->Loaded()) ready.push_back(unit);
    if (ready.empty()) return;
    TMScreenADUnit* pick =
        ready[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ready.size())))];
    if (TMScreenADCanvas* c = self->canvas.Get()) c->Show(pick);
    // At most a year, so a huge wait cannot overflow the stored count.
    double waitSeconds = std::min(static_cast<double>(wait) * 60.0, 366.0 * 86400.0);
    // A wait of 5 minutes stores now + 300. The value uses the same year 1 count as NowSeconds,
    // which lets the check above compare the two directly.
    engine::PlayerPrefs::SetString(kNextKey, std::to_string(now + static_cast<int64_t>(waitSeconds)));
    engine::PlayerPrefs::Save();
}

}  // namespace Crashline
