#include "game/analytics/EventLogWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "game/analytics/FileUtils.h"

namespace Tamsel::Analysis {
namespace {

constexpr std::string_view kSeparator = "^|^";
constexpr size_t kChunk = size_t{1} << 20;

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// Reads the log record by record from the front, then hands over the rest in chunks.
class RecordReader {
  public:
    RecordReader(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    /// The next record's text; false once there is none. An empty file has no record; a
    /// separator at the very end is followed by one empty (damaged) record.
    bool Next(std::string& record) {
        for (;;) {
            size_t at = buf_.find(kSeparator, pos_);
            if (at != std::string::npos) {
                record.assign(buf_, pos_, at - pos_);
                pos_ = at + kSeparator.size();
                afterSeparator_ = true;
                return true;
            }
            if (!Fill()) break;
        }
        if (pos_ == buf_.size() && !afterSeparator_) return false;
        record.assign(buf_, pos_, std::string::npos);
        pos_ = buf_.size();
        afterSeparator_ = false;
        return true;
    }

    /// Passes every byte not yet read to sink(data, size) and returns how many records they
    /// hold (a separator split across two chunks is still counted once).
    template <class Sink>
    size_t Rest(Sink&& sink) {
        size_t bytes = 0;
        size_t separators = 0;
        int state = 0;  // how much of "^|^" the last bytes matched
        auto scan = [&](const char* p, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                if (state == 0) {  // nothing begun: jump to the next '^'
                    const void* hat = std::memchr(p + i, '^', n - i);
                    if (!hat) break;
                    i = static_cast<size_t>(static_cast<const char*>(hat) - p);
                }
                const char c = p[i];
                if (c == '^') {
                    if (state == 2) {
                        ++separators;
                        state = 0;
                    } else {
                        state = 1;
                    }
                } else {
                    state = c == '|' && state == 1 ? 2 : 0;
                }
            }
            bytes += n;
            sink(p, n);
        };
        if (pos_ < buf_.size()) scan(buf_.data() + pos_, buf_.size() - pos_);
        buf_.clear();
        pos_ = 0;
        while (Fill()) {
            scan(buf_.data(), buf_.size());
            buf_.clear();
        }
        return bytes == 0 ? 0 : separators + 1;
    }

  private:
    bool Fill() {
        if (eof_) return false;
        if (pos_ > 0) {
            buf_.erase(0, pos_);
            pos_ = 0;
        }
        const size_t old = buf_.size();
        buf_.resize(old + kChunk);
        ssize_t n;
        do {
            n = ::read(fd_, buf_.data() + old, kChunk);
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            buf_.resize(old);
            Fail("cannot read", path_);
        }
        buf_.resize(old + static_cast<size_t>(n));
        if (n == 0) eof_ = true;
        // A byte-order mark from another writer is not part of the text.
        if (!started_ && buf_.size() >= 3) {
            started_ = true;
            if (buf_.compare(0, 3, "\xEF\xBB\xBF") == 0) buf_.erase(0, 3);
        }
        return n > 0;
    }

    int fd_;
    std::string path_;
    std::string buf_;
    size_t pos_ = 0;
    bool eof_ = false;
    bool started_ = false;
    bool afterSeparator_ = false;
};

// The new log, written to a temporary file beside the old one and renamed over it.
class LogOutput {
  public:
    explicit LogOutput(const std::string& path) : path_(path), tmp_(path + ".tmp") {
        fd_ = ::open(tmp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) Fail("cannot create", tmp_);
    }
    ~LogOutput() {
        if (fd_ >= 0) {
            ::close(fd_);
            ::unlink(tmp_.c_str());
        }
    }
    void Record(std::string_view text) {
        if (records_++ > 0) Bytes(kSeparator.data(), kSeparator.size());
        Bytes(text.data(), text.size());
    }
    /// Raw bytes holding whole records, the first of them starting here.
    void RecordsRaw(const char* data, size_t size, bool first) {
        if (first && records_++ > 0) Bytes(kSeparator.data(), kSeparator.size());
        Bytes(data, size);
    }
    void Commit() {
        Drain();
        if (::fsync(fd_) != 0) Fail("cannot sync", tmp_);
        if (::close(fd_) != 0) {
            fd_ = -1;
            ::unlink(tmp_.c_str());
            Fail("cannot close", tmp_);
        }
        fd_ = -1;
        Tamsel::Utils::FileUtils::ReplaceWith(tmp_, path_);
    }

  private:
    void Bytes(const char* data, size_t size) {
        pending_.append(data, size);
        if (pending_.size() >= kChunk) Drain();
    }
    void Drain() {
        size_t done = 0;
        while (done < pending_.size()) {
            ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                Fail("cannot write", tmp_);
            }
            done += static_cast<size_t>(n);
        }
        pending_.clear();
    }

    std::string path_, tmp_;
    int fd_ = -1;
    size_t records_ = 0;
    std::string pending_;
};

}  // namespace

EventLogWriter::Result EventLogWriter::Run(const std::string& path, Job job, Job& carry) {
    // Two logs of one file (a second manager, a scene loaded twice) would share its temporary
    // file: their jobs take turns.
    static std::mutex fileTurns;
    std::lock_guard turn(fileTurns);
    // What could not be written last time comes first: the drops may name its records.
    Job all = std::move(carry);
    carry = Job{};
    all.drops.insert(all.drops.end(), std::make_move_iterator(job.drops.begin()),
                     std::make_move_iterator(job.drops.end()));
    all.appends.insert(all.appends.end(), std::make_move_iterator(job.appends.begin()),
                       std::make_move_iterator(job.appends.end()));
    const size_t readFrom = job.readFrom;
    const size_t readEnd = job.readFrom + job.readCount;
    const bool rewrite = !all.drops.empty() || !all.appends.empty();

    std::unordered_map<std::string, int> dropCounts;
    for (const std::string& d : all.drops) ++dropCounts[d];
    size_t dropsLeft = all.drops.size();
    auto dropped = [&](const std::string& form) {
        if (dropsLeft == 0) return false;
        auto it = dropCounts.find(form);
        if (it == dropCounts.end() || it->second == 0) return false;
        --it->second;
        --dropsLeft;
        return true;
    };

    Result result;
    int fd = -1;
    try {
        // Reading creates a missing log empty, as it always did.
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) Fail("cannot open", path);
        RecordReader reader(fd, path);
        std::optional<LogOutput> out;
        if (rewrite) out.emplace(path);

        size_t position = 0;  // records counted in the new file so far
        std::string text;
        while ((dropsLeft > 0 || position < readEnd) && reader.Next(text)) {
            std::optional<EventItem> item = EventItem::Create(text);
            if (!item) {
                ++result.damaged;  // never sent, so never counted; a rewrite leaves it out
                continue;
            }
            if (dropped(item->ToString())) continue;
            if (out) out->Record(text);
            if (position >= readFrom && position < readEnd)
                result.read.push_back(std::make_shared<EventItem>(std::move(*item)));
            ++position;
        }
        bool first = true;
        position += reader.Rest([&](const char* data, size_t size) {
            if (out) out->RecordsRaw(data, size, first);
            first = false;
        });
        for (const std::string& form : all.appends) {
            if (dropped(form)) continue;
            if (out) out->Record(form);
            if (position >= readFrom && position < readEnd)
                if (auto item = EventItem::Create(form))
                    result.read.push_back(std::make_shared<EventItem>(std::move(*item)));
            ++position;
        }
        ::close(fd);
        fd = -1;
        if (out) {
            out->Commit();
            result.wrote = true;
        }
        result.total = position;
    } catch (const std::exception& e) {
        if (fd >= 0) ::close(fd);
        // The old log stands; the changes wait for the next job. Drops that found nothing are
        // kept too: they may name records of the changes themselves.
        carry = std::move(all);
        result = Result{};
        result.error = e.what();
    }
    return result;
}

EventLogWriter::EventLogWriter(std::string path) : path_(std::move(path)) {
    thread_ = std::thread([this] { Loop(); });
}

EventLogWriter::~EventLogWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void EventLogWriter::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        job_ = std::move(job);
        running_ = true;
    }
    wake_.notify_all();
}

bool EventLogWriter::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ || result_.has_value();
}

std::optional<EventLogWriter::Result> EventLogWriter::TakeResult() {
    std::lock_guard lock(mutex_);
    if (running_ || !result_) return std::nullopt;
    std::optional<Result> r = std::move(result_);
    result_.reset();
    return r;
}

std::optional<EventLogWriter::Result> EventLogWriter::Wait() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return !running_; });
    std::optional<Result> r = std::move(result_);
    result_.reset();
    return r;
}

void EventLogWriter::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || job_.has_value(); });
        if (job_) {
            Job job = std::move(*job_);
            job_.reset();
            lock.unlock();
            Result r = Run(path_, std::move(job), carry_);
            lock.lock();
            result_ = std::move(r);
            running_ = false;
            wake_.notify_all();
            continue;
        }
        if (stop_) return;
    }
}

}  // namespace Tamsel::Analysis
