/*
 * Routes each log line either to the innermost live capture or, past the level filter, to stderr
 * and then the registered sinks. The process-wide state behind it is built on first use, which is
 * also when the environment variable sets the starting level. One mutex guards the sink table and
 * the chain of captures.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    Log::Capture* capture = nullptr;
    LogState() {
        // Read only once, so later changes to the variable have no effect; an unrecognised value
        // leaves the level at Info.
        if (const char* env = std::getenv("CRASHLINE_LOG")) {
            std::string v = env;
            if (v == "debug")
                level = LogLevel::Debug;
            else if (v == "warning")
                level = LogLevel::Warning;
            else if (v == "error")
                level = LogLevel::Error;
            else if (v == "none")
                level = LogLevel::None;
        }
    }
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Tag(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "D";
        case LogLevel::Info:
            return "I";
        case LogLevel::Warning:
            return "W";
        case LogLevel::Error:
            return "E";
        default:
            return "?";
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view module, std::string text) {
    LogState& s = State();
    // Held until the sinks have run. The mutex is not recursive, so a sink must not log or add or
    // remove sinks itself.
    std::lock_guard lock(s.mutex);
    Line line{level, std::string(module), std::move(text)};
    // Comes before the level check, so a capture also receives lines the current level would drop,
    // such as Debug at the default Info. Neither stderr nor the sinks see them.
    if (s.capture) {
        s.capture->lines_.push_back(line);
        return;
    }
    if (level < s.level) return;
    std::fprintf(stderr, "[%s] %s: %s\n", Tag(level), line.module.c_str(), line.text.c_str());
    for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

Log::Capture::Capture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Remembering the outer capture lets captures nest; they must end in reverse order of
    // creation, because the destructor puts this pointer back.
    previous_ = s.capture;
    s.capture = this;
}

Log::Capture::~Capture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.capture = previous_;
}

bool Log::Capture::Contains(std::string_view fragment, LogLevel atLeast) const {
    return Count(fragment, atLeast) > 0;
}

size_t Log::Capture::Count(std::string_view fragment, LogLevel atLeast) const {
    size_t n = 0;
    for (const Line& l : lines_)
        if (l.level >= atLeast && (l.text.find(fragment) != std::string::npos || l.module == fragment)) ++n;
    return n;
}

}  // namespace engine
