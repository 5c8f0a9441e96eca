/*
 * Obtains a configuration record as JSON text and passes it to listeners once. Start clears the
 * online flag and launches a coroutine, which takes the offline branch after half a second or,
 * with the flag set, asks the record service over HTTP. Both branches end in SetInterface, which
 * parses the text and settles on a usable record, followed by Finish, which raises the event.
 * Approved texts are saved in the player preferences, where later failures and rejections look for
 * a replacement.
 */
#include "game/services/InterfaceManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/serial/BoundedJson.h"
#include "engine/serial/Reflect.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"
#include "game/common/BuildSettings.h"

namespace Crashline {
namespace {
engine::Ref<InterfaceManager> g_instance;
std::function<const TamselInterface*()> g_adRecord;
constexpr const char* kStoredRecordKey = "tm_interface_get";
}  // namespace

bool InterfaceManager::isUseTMService = true;

// Statics outlive the component, so they are put back to their initial values here; a leftover
// g_adRecord could otherwise call into a source from before the reset.
static engine::ProcessStateHook g_reset([] {
    g_instance = nullptr;
    g_adRecord = nullptr;
    InterfaceManager::isUseTMService = true;
});

ENGINE_COMPONENT(InterfaceManager) {
    t.Field("checkOnLineKey", &InterfaceManager::checkOnLineKey)
        .Field("defaultConfigIOS", &InterfaceManager::defaultConfigIOS)
        .Field("defaultConfigAndroid", &InterfaceManager::defaultConfigAndroid);
}

InterfaceManager* InterfaceManager::Instance() {
    return g_instance.Get();
}

std::string InterfaceManager::hostUrl() {
    return BuildSettings::Get("InterfaceHost") + "/ao2/u3d.php";
}

void InterfaceManager::SetAdRecordSource(std::function<const TamselInterface*()> source) {
    g_adRecord = std::move(source);
}

bool InterfaceManager::IsFakeGame() {
    // The answer comes from the registered source and not from _tmInterface. With no source, or a
    // source that returns nullptr, the game counts as in review.
    const TamselInterface* record = g_adRecord ? g_adRecord() : nullptr;
    return !(record && record->market_reviwed_status == 1);
}

void InterfaceManager::Awake() {
    // The first live instance keeps the slot; a second one does not replace it, though it still
    // runs its own record sequence.
    if (!g_instance) g_instance = this;
    // The default record, with build settings filled in, until the real one is ready.
    _tmInterface = TamselInterface();
    // A text set on the component takes precedence over the build setting.
    if (defaultConfigAndroid.empty()) defaultConfigAndroid = BuildSettings::Get("DefaultSwitchRecord");
}

void InterfaceManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = nullptr;
}

void InterfaceManager::Start() {
    StartInterface();
}

void InterfaceManager::StartInterface() {
    engine::Log::Info("services", "InterfaceManager Start");
    // Cleared before the sequence starts because IntefaceGet reads the flag to choose its branch.
    // To go online, set the flag afterwards and call StartRecordSequence.
    isUseTMService = false;
    StartRecordSequence();
}

void InterfaceManager::StartRecordSequence() {
    StartCoroutine(IntefaceGet(this));
}

// Starts from a default record, so empty or unreadable text leaves defaults in out and nothing
// from an earlier parse. Field errors are logged but still return true, with out as the reader
// left it. SetInterface ignores the result and decides by errMsg.
bool InterfaceManager::ParseInto(const std::string& text, TamselInterface& out) {
    out = TamselInterface();
    if (text.empty()) return true;
    nlohmann::json j;
    if (!engine::ReadBoundedJson(text, j, {"services", "switch record"}) || !j.is_object()) {
        engine::Log::Warning("services", "ex = the switch record is not a JSON object");
        return false;
    }
    std::string error;
    if (!engine::RecordFromJson(j, out, &error) || !error.empty())
        engine::Log::Warning("services", "ex = {}", error.empty() ? "unreadable switch record" : error);
    return true;
}

void InterfaceManager::SetInterface(const std::string& text) {
    TamselInterface record;
    // Follows whichever text the record was last parsed from, so that the text saved at the end
    // belongs to the record being kept.
    std::string source = text;
    ParseInto(source, record);
    if (!record.errMsg.empty()) {
        // A rejected record is replaced by the last approved one (or the default text). That
        // text is parsed once: a default text that itself carries an error message cannot loop.
        engine::Log::Warning("services", "switch record rejected: {}", record.errMsg);
        source = engine::PlayerPrefs::GetString(kStoredRecordKey, defaultConfigAndroid);
        ParseInto(source, record);
        if (!record.errMsg.empty()) {
            engine::Log::Warning("services",
                                 "the fall-back record carries an error too; using the default record");
            record = TamselInterface();
            // Drops the rejected text so that the save below cannot store it as an approved one.
            source.clear();
        }
    }
    _tmInterface = record;
    // A status other than 1 still makes the record current but leaves the saved text alone, so the
    // fall-back remains the last approved one.
    if (_tmInterface.market_reviwed_status == 1) engine::PlayerPrefs::SetString(kStoredRecordKey, source);
}

void InterfaceManager::Finish() {
    if (finished_) return;
    // Set before the event is raised, so a listener that leads back here cannot raise it twice. A
    // later sequence still replaces _tmInterface, but silently.
    finished_ = true;
    engine::Log::Info("services", "switch record arrived (market_reviwed_status {})",
                      _tmInterface.market_reviwed_status);
    onInterfaceFinish.Invoke(_tmInterface);
}

void InterfaceManager::ReadLast() {
    // A timed-out online fetch arrives with the flag set and prefers the saved text. Offline the
    // default text is used directly, and the saved one matters only if SetInterface finds an error
    // message in it.
    std::string text = isUseTMService ? engine::PlayerPrefs::GetString(kStoredRecordKey, defaultConfigAndroid)
                                      : defaultConfigAndroid;
    SetInterface(text);
    Finish();
}

// Static, with a Ref in place of this: the component may be destroyed while the coroutine is
// suspended, so self is looked up again after a wait before the component is used.
engine::Routine InterfaceManager::IntefaceGet(engine::Ref<InterfaceManager> self) {
    if (!isUseTMService) {
        co_await engine::WaitForSeconds{0.5f};
        if (InterfaceManager* m = self.Get()) m->ReadLast();
        co_return;
    }
    self->readTime = 0;
    co_await engine::NextFrame{};
    nlohmann::json content = {{"app_bundle_id", engine::Application::Identifier()},
                              {"app_version", engine::Application::Version()}};
    std::string json = content.dump();
    // The JSON holds quotes and braces, which must be escaped to travel as a query value.
    std::string url = hostUrl() + "?content=" + engine::Web::EscapeURL(json);
    engine::Log::Info("services", "json = {}", json);
    engine::Log::Info("services", "url = {}", url);
    auto req = engine::WebRequest::Get(url);
    req.SetTimeout(0);  // the 15 s limit below is the record's own
    req.SendWebRequest();
    while (!req.IsDone()) {
        co_await engine::NextFrame{};
        InterfaceManager* m = self.Get();
        if (!m) co_return;
        m->readTime += engine::Time::DeltaTime();
        // Frame times are summed, so the wait ends on the first frame past 15 s. A reply that
        // completes in that same frame is still used, because IsDone is checked again.
        if (m->readTime > kRecordWaitSeconds && !req.IsDone()) {
            req.Abort();
            m->ReadLast();
            co_return;
        }
    }
    // Looked up once more because the loop body does not run at all if the request is already
    // done.
    InterfaceManager* m = self.Get();
    if (!m) co_return;
    engine::Log::Info("services", "is done = {}", req.IsDone());
    std::string text;
    if (!req.Succeeded()) {
        engine::Log::Warning("services", "www error = {}", req.Error());
        text = engine::PlayerPrefs::GetString(kStoredRecordKey, m->defaultConfigAndroid);
    } else {
        engine::Log::Info("services", "www finish = {}", req.Text());
        text = req.Text();
    }
    m->SetInterface(text);
    m->Finish();
}

}  // namespace Crashline
