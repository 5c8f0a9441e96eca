#pragma once
// AnalysisManager: the publisher's own event log. Events are kept in a list, saved to
// <data folder>/tmAnalysis.txt at most every _saveTimeInterval seconds after a change, and
// sent one GET each to the collection endpoint every _timeInterval seconds. A record leaves
// the list when its upload succeeds, or when the server refuses its content (HTTP 400, 413,
// 422): then it moves to tmAnalysis.rejected.txt beside the log, so one bad record cannot hold
// back every later one and none is lost. Any other failure keeps the record and doubles the
// pause before the next try (up to _maxRetryInterval); a success ends the pause. A record has at
// most one request open at a time, and a request gives up after _requestTimeout seconds, so a
// stalled server cannot pile requests up. The list is also saved when the game pauses or quits,
// so events recorded since the last save check are not lost. Before privacy consent nothing
// is recorded or sent.
//
// The file is read and written by an EventLogWriter on a thread of its own, never in a frame:
// loading starts as the component wakes and its records arrive a few frames later; a save hands
// over only what changed. However long the log has grown offline, only its oldest kWindow
// records (the next to be sent) and those recorded since the last save are in memory; the rest
// wait in the file until their turn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/analytics/EventItem.h"
#include "game/analytics/EventLogWriter.h"

namespace Tamsel::Analysis {

class AnalysisManager : public engine::Behaviour {
  public:
    static AnalysisManager* instance();

    /// Records an event now (the entry for scene bindings).
    void Event(const std::string& id);
    std::string filePath() const;
    /// Where records the server refused for their content are kept (same record format).
    std::string rejectedFilePath() const;
    /// Seconds between upload rounds now: _timeInterval, longer while the server keeps failing.
    float RetryInterval() const;
    static std::string Serialize(const std::vector<std::shared_ptr<EventItem>>& list);
    /// Records of a file text; damaged records (not twelve key=value fields) are skipped with a log line.
    static std::vector<std::shared_ptr<EventItem>> Deserialize(const std::string& text);
    std::string GetUrl(const EventItem& item) const;
    /// Writes the list now if it changed, and waits until it is written (pause, quit, tests).
    void SaveIfNeeded();

    /// Records held in memory, oldest first: the next to be sent (all of them when the log is
    /// shorter than kWindow). Empty until the log has loaded.
    std::vector<std::shared_ptr<EventItem>> Items() const;
    /// Every record not yet delivered, in memory or in the file.
    size_t Count() const { return _items.size() + _diskTail + _unsaved.size(); }
    /// The file has been read (its oldest records are in Items()).
    bool Loaded() const { return _loaded; }

    /// Records of the file held in memory at most.
    static constexpr size_t kWindow = 256;

    std::string hostUrl;  // empty: the collection host setting + "/shooter/s.php"
    int _httpNum = 1;
    float _timeInterval = 4;
    float _saveTimeInterval = 10;
    /// Seconds an upload request may take before it counts as failed (tried again later).
    float _requestTimeout = 15;
    /// The longest pause between upload rounds while uploads keep failing (seconds).
    float _maxRetryInterval = 300;

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void Load();
    void StartSave();
    void Apply(EventLogWriter::Result result);
    void Remove(const std::shared_ptr<EventItem>& item);
    void UploadTick();
    void KeepRejected(const EventItem& item);
    static engine::Routine Upload(engine::Ref<AnalysisManager> self, std::shared_ptr<EventItem> item,
                                  std::string url);

    // The list is _items, then _diskTail records that only the file holds, then _unsaved.
    std::vector<std::shared_ptr<EventItem>> _items;  // the file's oldest records
    size_t _diskTail = 0;
    std::vector<std::shared_ptr<EventItem>> _unsaved;   // recorded since the last save
    std::vector<std::string> _delivered;                // file forms to drop at the next save
    std::vector<std::shared_ptr<EventItem>> _inFlight;  // records with a request open
    std::unique_ptr<EventLogWriter> _writer;
    size_t _readFrom = 0;  // where the records the running job reads go in _items
    bool _loaded = false;
    bool _needSave = false;
    bool _saveDue = false;
    float _timer = 0;
    float _saveTimer = 0;
    float _backoff = 0;
    float _lastLoggedBackoff = 0;
};

}  // namespace Tamsel::Analysis
