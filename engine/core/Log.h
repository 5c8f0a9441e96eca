#pragma once
// Leveled log with module prefixes: "[W] web: request timed out".
// Tests capture or silence expected lines with Log::Capture.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, None = 4 };

class Log {
  public:
    struct Line {
        LogLevel level;
        std::string module;
        std::string text;
    };
    using Sink = std::function<void(const Line&)>;

    template <class... A>
    static void Debug(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, module, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, module, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, module, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(std::string_view module, fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, module, fmt::format(f, std::forward<A>(a)...));
    }

    static void Write(LogLevel level, std::string_view module, std::string text);
    /// Lines below this level are dropped (default Info; CRASHLINE_LOG=debug lowers it).
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Extra sink (a log file, the on-screen console); returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    /// Collects every line written while it lives and keeps them off stderr.
    /// Tests use it to silence and check expected errors.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<Line>& Lines() const { return lines_; }
        bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug) const;
        size_t Count(std::string_view fragment, LogLevel atLeast = LogLevel::Debug) const;

      private:
        friend class Log;
        std::vector<Line> lines_;
        Capture* previous_;
    };
};

}  // namespace engine
