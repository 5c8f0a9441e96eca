#pragma once
// The event log file's own thread. The game thread never reads or writes the log: it hands
// this writer one job at a time (records delivered since the last job, records recorded since
// then, which records it wants to hold next) and picks the result up in a later frame.
//
// A job streams the file: the records at its front are read one by one (to skip delivered and
// damaged ones and to hand back the next records the game wants), everything after them is
// copied as it is, the new records are appended, and the new text replaces the file by an
// fsync'd temporary and a rename, so a kill leaves the old log or the new one. Only the
// records at the front and those of the job are ever in memory, however long the log grows.
// A job that changes nothing only reads.
//
// Delivered records are named by their file form: two records with the same text are the same
// event twice, so dropping the first of them is dropping either.
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/analytics/EventItem.h"

namespace Tamsel::Analysis {

class EventLogWriter {
  public:
    struct Job {
        std::vector<std::string> drops;    // file forms of delivered records
        std::vector<std::string> appends;  // file forms of new records, oldest first
        size_t readFrom = 0;               // first record to hand back, counted in the new file
        size_t readCount = 0;              // how many at most
    };
    struct Result {
        std::vector<std::shared_ptr<EventItem>> read;  // the records asked for
        size_t total = 0;                              // records in the file now
        int damaged = 0;                               // damaged records passed over
        bool wrote = false;                            // the file was replaced
        std::string error;                             // empty unless writing failed
    };

    /// Starts the thread for the log at `path`.
    explicit EventLogWriter(std::string path);
    /// Finishes the job at hand, then ends the thread.
    ~EventLogWriter();
    EventLogWriter(const EventLogWriter&) = delete;
    EventLogWriter& operator=(const EventLogWriter&) = delete;

    /// Hands over a job; only when Busy() is false.
    void Submit(Job job);
    /// A job is running or its result has not been taken yet.
    bool Busy() const;
    /// The result of the last job once it is done (once), else nothing. Never blocks.
    std::optional<Result> TakeResult();
    /// Blocks until the job at hand is done, and returns its result (nothing when idle).
    std::optional<Result> Wait();

    /// Runs one job on the calling thread: the work the thread does, for benchmarks and tests.
    /// Changes that could not be written are kept in `carry` and go into the next job.
    static Result Run(const std::string& path, Job job, Job& carry);

  private:
    void Loop();

    const std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> job_;
    std::optional<Result> result_;
    bool running_ = false;  // a job was submitted and its result not yet made
    bool stop_ = false;
    Job carry_;  // thread only
    std::thread thread_;
};

}  // namespace Tamsel::Analysis
