/*
 * Takes events from recording through the log file to upload. Event puts a record in _unsaved,
 * StartSave hands it to the writer, and UploadTick sends from the front of the list until Remove
 * takes the record out. Update drives this by frame, while the upload coroutines come back later
 * to remove a record or lengthen the pause. A writer job's result must go through Apply before the
 * next StartSave, because _readFrom describes the job that is running.
 */
#include "game/analytics/AnalysisManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "engine/serial/Reflect.h"
#include "engine/web/Web.h"
#include "engine/web/WebRequest.h"
#include "game/analytics/FileUtils.h"
#include "game/analytics/StringBuilderPool.h"
#include "game/common/BuildSettings.h"
#include "game/services/ConsentGate.h"

namespace Tamsel::Analysis {
namespace {
engine::Ref<AnalysisManager> g_instance;
engine::ProcessStateHook g_reset([] { g_instance = nullptr; });

// Deserialize steps over this with a fixed 3, so a separator of another length needs that number
// changed too.
constexpr const char* kRecordSeparator = "^|^";

// Only an answer that faults the record itself sets it aside: a bad request, a record too
// large, or content the server cannot process. Every other failure (a wrong address or key,
// a refused method, a time-out, a rate limit, a server fault) says nothing about the record,
// which stays in the list and is tried again with a growing pause.
bool RejectedForContent(long status) {
    return status == 400 || status == 413 || status == 422;
}
}  // namespace

ENGINE_COMPONENT(AnalysisManager) {
    t.Field("hostUrl", &AnalysisManager::hostUrl)
        .Field("_httpNum", &AnalysisManager::_httpNum)
        .Field("_timeInterval", &AnalysisManager::_timeInterval)
        .Field("_saveTimeInterval", &AnalysisManager::_saveTimeInterval)
        .Field("_requestTimeout", &AnalysisManager::_requestTimeout)
        .Field("_maxRetryInterval", &AnalysisManager::_maxRetryInterval);
}

AnalysisManager* AnalysisManager::instance() {
    return g_instance.Get();
}

void AnalysisManager::Awake() {
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    if (!g_instance) g_instance = this;
    if (hostUrl.empty())
        hostUrl = Crashline::BuildSettings::Get("AnalyticsCollectionHost") + "/shooter/s.php";
    if (!_writer) Load();
}

void AnalysisManager::OnDestroy() {
    // The save must come before the reset: without a writer SaveIfNeeded returns at once.
    SaveIfNeeded();
    _writer.reset();
    if (g_instance.Get() == this) g_instance = nullptr;
}

void AnalysisManager::OnApplicationPause(bool paused) {
    // A paused app may be ended by the system without another word: this one waits for the disk.
    if (paused) SaveIfNeeded();
}

void AnalysisManager::OnApplicationQuit() {
    SaveIfNeeded();
}

std::string AnalysisManager::filePath() const {
    return engine::Application::PersistentDataPath() + "/tmAnalysis.txt";
}

std::string AnalysisManager::rejectedFilePath() const {
    return engine::Application::PersistentDataPath() + "/tmAnalysis.rejected.txt";
}

void AnalysisManager::KeepRejected(const EventItem& item) {
    // Set aside, never deleted: someone can still read what the server would not take.
    try {
        // The whole file is read and written back with the record at its end; the separator goes
        // only between records, so Deserialize can split the text again.
        std::string text = Utils::FileUtils::ReadFile(rejectedFilePath());
        if (!text.empty()) text += kRecordSeparator;
        text += item.ToString();
        Utils::FileUtils::WriteFile(rejectedFilePath(), text);
    } catch (const std::exception& e) {
        engine::Log::Warning("analysis", "rejected event \"{}\" not kept aside: {}", item.access_event_code,
                             e.what());
    }
}

void AnalysisManager::Load() {
    _writer = std::make_unique<EventLogWriter>(filePath());
    _readFrom = 0;
    EventLogWriter::Job job;
    // This first job has no drops or appends. Its records, up to 256, reach _items only when Apply
    // takes the result.
    job.readCount = kWindow;
    _writer->Submit(std::move(job));
}

void AnalysisManager::StartSave() {
    EventLogWriter::Job job;
    job.drops = std::move(_delivered);
    _delivered.clear();
    job.appends.reserve(_unsaved.size());
    // With 250 records in _items, no disk tail and 10 unsaved, the first 6 fill the window to 256
    // and the other 4 are only counted in _diskTail. Once a tail exists, later records must join
    // it, or they would overtake older ones.
    for (const auto& item : _unsaved) {
        job.appends.push_back(item->ToString());
        // Those that fit in the window stay in memory; the others are the file's from now on.
        if (_diskTail == 0 && _items.size() < kWindow)
            _items.push_back(item);
        else
            ++_diskTail;
    }
    _unsaved.clear();
    _readFrom = _items.size();
    job.readFrom = _readFrom;
    job.readCount = _diskTail > 0 ? kWindow - std::min(kWindow, _items.size()) : 0;
    // Cleared at hand-over, not at completion, so an event recorded while the writer works sets
    // _needSave again for the next save.
    _needSave = false;
    _saveDue = false;
    _writer->Submit(std::move(job));
}

void AnalysisManager::Apply(EventLogWriter::Result result) {
    // Set even when the job failed, so an unreadable file does not hold back uploads.
    _loaded = true;
    if (!result.error.empty()) {
        // The old file stands and the writer keeps the changes for the next save.
        _needSave = true;
        engine::Log::Warning("analysis", "event log not saved: {}", result.error);
        return;
    }
    if (result.damaged > 0)
        engine::Log::Warning("analysis", "{} damaged record(s) in the event log skipped", result.damaged);
    // The total describes the file as the job left it, so it is compared with the memory count at
    // hand-over, not with _items now, which uploads may have shortened. With _readFrom 127, 129
    // records read and a total of 300, 256 are held and 44 stay in the tail.
    const size_t held = _readFrom + result.read.size();
    for (auto& item : result.read) _items.push_back(std::move(item));
    _diskTail = result.total > held ? result.total - held : 0;
    if (result.wrote) engine::Log::Info("analysis", "event log saved: {} event(s) stored", result.total);
}

void AnalysisManager::SaveIfNeeded() {
    if (!_writer) return;
    // A running job is finished first: its result may set _needSave again, and StartSave would
    // overwrite the _readFrom that Apply still needs.
    if (auto r = _writer->Wait()) Apply(std::move(*r));
    if (!_needSave && _delivered.empty() && _unsaved.empty()) return;
    StartSave();
    if (auto r = _writer->Wait()) Apply(std::move(*r));
}

std::vector<std::shared_ptr<EventItem>> AnalysisManager::Items() const {
    std::vector<std::shared_ptr<EventItem>> out = _items;
    // Records in the disk tail are older than the unsaved ones, so while a tail exists the unsaved
    // ones are left out to keep the sending order.
    if (_loaded && _diskTail == 0) out.insert(out.end(), _unsaved.begin(), _unsaved.end());
    return out;
}

void AnalysisManager::Remove(const std::shared_ptr<EventItem>& item) {
    // A record in _items has been handed to the writer, so its text must go on the drop list; one
    // still in _unsaved has not, and erasing it here is enough.
    if (auto it = std::find(_items.begin(), _items.end(), item); it != _items.end()) {
        _delivered.push_back(item->ToString());
        _items.erase(it);
    } else if (auto u = std::find(_unsaved.begin(), _unsaved.end(), item); u != _unsaved.end()) {
        _unsaved.erase(u);
    } else {
        _delivered.push_back(item->ToString());  // went to the file while its request was open
    }
    _needSave = true;
}

void AnalysisManager::Event(const std::string& id) {
    if (!Crashline::ConsentGate::Allows("analysis", id)) return;
    // The item takes its time, connection and device fields now, so a late upload still reports
    // the moment of the event.
    _unsaved.push_back(std::make_shared<EventItem>(id));
    _needSave = true;
    engine::Log::Info("analysis", "event \"{}\" recorded", id);
}

std::string AnalysisManager::Serialize(const std::vector<std::shared_ptr<EventItem>>& list) {
    auto sb = Utils::StringBuilderPool::GetPooled();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) sb->append(kRecordSeparator);
        sb->append(list[i]->ToString());
    }
    std::string out = *sb;
    Utils::StringBuilderPool::Discard(std::move(sb));
    return out;
}

std::vector<std::shared_ptr<EventItem>> AnalysisManager::Deserialize(const std::string& text) {
    std::vector<std::shared_ptr<EventItem>> out;
    if (text.empty()) return out;
    size_t pos = 0;
    int skipped = 0;
    for (;;) {
        // For "a^|^b" the separator is found at 1, the piece is "a" and the next search starts at
        // 4. A text that ends in a separator gives an empty last piece, which counts as damaged.
        size_t end = text.find(kRecordSeparator, pos);
        std::string piece = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (auto item = EventItem::Create(piece))
            out.push_back(std::make_shared<EventItem>(std::move(*item)));
        else
            ++skipped;
        if (end == std::string::npos) break;
        pos = end + 3;
    }
    if (skipped > 0)
        engine::Log::Warning("analysis", "{} damaged record(s) in the event log skipped", skipped);
    return out;
}

std::string AnalysisManager::GetUrl(const EventItem& item) const {
    using engine::Web;
    auto sb = Utils::StringBuilderPool::GetPooled();
    // The "?" is added here, so hostUrl must not carry a query of its own. Escaping keeps an "&"
    // inside a value from starting a new parameter.
    sb->append(hostUrl)
        .append("?debug=1&device_type=")
        .append(Web::EscapeURL(item.device_type))
        .append("&device_name=")
        .append(Web::EscapeURL(item.device_name))
        .append("&unique_id=")
        .append(Web::EscapeURL(item.device_uniqueIdentifier))
        .append("&os_platform=")
        .append(Web::EscapeURL(item.os_platform))
        .append("&language_code=")
        .append(Web::EscapeURL(item.language_code))
        .append("&connection_type=")
        .append(Web::EscapeURL(item.connection_type))
        .append("&carrier_name=")
        .append(Web::EscapeURL(item.carrier_name))
        .append("&app_id=")
        .append(Web::EscapeURL(item.app_id))
        .append("&app_name=")
        .append(Web::EscapeURL(item.app_name))
        .append("&app_version=")
        .append(Web::EscapeURL(item.app_version))
        .append("&access_event_code=")
        .append(Web::EscapeURL(item.access_event_code))
        .append("&access_datetime=")
        .append(Web::EscapeURL(item.access_datetime));
    std::string out = *sb;
    Utils::StringBuilderPool::Discard(std::move(sb));
    return out;
}

void AnalysisManager::Update() {
    if (auto r = _writer->TakeResult()) Apply(std::move(*r));
    float dt = engine::Time::DeltaTime();
    _saveTimer += dt;
    if (_saveTimer > _saveTimeInterval) {
        // The timer restarts even when nothing changed, so a change waits for the next check,
        // about 10 seconds at most by default.
        _saveDue = _saveDue || _needSave;
        _saveTimer = 0;
    }
    // One job at a time: a save that falls due while the writer works goes out when it is done.
    // The window is topped up from the file before it runs dry.
    if (_loaded && !_writer->Busy() && (_saveDue || (_diskTail > 0 && _items.size() < kWindow / 2)))
        StartSave();
    _timer += dt;
    // The interval is read afresh each frame, so a failure that arrives during a pause lengthens
    // that same pause.
    if (_timer > RetryInterval()) {
        UploadTick();
        _timer = 0;
    }
}

float AnalysisManager::RetryInterval() const {
    return std::max(_timeInterval, _backoff);
}

void AnalysisManager::UploadTick() {
    if (!_loaded || !Crashline::ConsentGate::IsOpen()) return;
    const std::vector<std::shared_ptr<EventItem>> queue = Items();
    // A negative _httpNum is raised to 0 before the cast, which would otherwise turn it into a
    // huge count.
    size_t n = std::min(queue.size(), static_cast<size_t>(std::max(0, _httpNum)));
    for (size_t i = 0; i < n; ++i) {
        const auto& item = queue[i];
        // A record with an open request keeps its place in the round: with _httpNum at 1, nothing
        // else is sent until it ends.
        if (std::find(_inFlight.begin(), _inFlight.end(), item) != _inFlight.end()) continue;
        _inFlight.push_back(item);
        StartCoroutine(Upload(this, item, GetUrl(*item)));
    }
}

engine::Routine AnalysisManager::Upload(engine::Ref<AnalysisManager> self, std::shared_ptr<EventItem> item,
                                        std::string url) {
    auto req = engine::WebRequest::Get(url);
    if (AnalysisManager* m = self.Get()) req.SetTimeout(std::max(0.1f, m->_requestTimeout));
    req.SendWebRequest();
    co_await req;
    // The manager may have been destroyed during the wait, so it is looked up again. If it is
    // gone, the record is not removed.
    AnalysisManager* m = self.Get();
    if (!m) co_return;
    std::erase(m->_inFlight, item);
    bool remove = req.Succeeded();
    if (!remove && req.GetResult() == engine::WebRequest::Result::ProtocolError &&
        RejectedForContent(req.ResponseCode())) {
        engine::Log::Warning("analysis",
                             "event \"{}\" refused by the collection server for its content (HTTP {}); set "
                             "aside in {}",
                             item->access_event_code, req.ResponseCode(), m->rejectedFilePath());
        m->KeepRejected(*item);
        remove = true;
    }
    if (!remove) {
        // With the defaults, successive failures give 8, 16, 32, 64, 128, 256 and then 300
        // seconds.
        m->_backoff =
            m->_backoff <= 0 ? m->_timeInterval * 2 : std::min(m->_maxRetryInterval, m->_backoff * 2);
        // Logs only when the pause reaches a new height, so repeated failures at the limit stay
        // quiet until a success resets both values.
        if (m->_backoff > m->_lastLoggedBackoff) {
            m->_lastLoggedBackoff = m->_backoff;
            engine::Log::Warning("analysis", "event upload failed ({} {}); kept, next try in {} s",
                                 engine::WebResultName(req.GetResult()), req.ResponseCode(), m->_backoff);
        }
        co_return;
    }
    // A refused record also gets here, but it leaves the pause as it was; only a real delivery
    // ends it.
    if (req.Succeeded()) m->_backoff = m->_lastLoggedBackoff = 0;
    if (req.Succeeded()) engine::Log::Info("analysis", "event \"{}\" delivered", item->access_event_code);
    m->Remove(item);
}

}  // namespace Tamsel::Analysis
