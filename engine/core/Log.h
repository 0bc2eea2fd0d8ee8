#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shadeon {

enum class LogLevel { Info, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The engine log. Every entry is kept (tests and the trace read them) and handed to each sink.
class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    // Adds a sink; returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    // True when some entry of the level contains the text.
    bool contains(std::string_view text, LogLevel level) const;
    bool contains(std::string_view text) const;
    std::size_t count(LogLevel level) const;

private:
    std::vector<LogEntry> entries_;
    std::vector<std::pair<int, Sink>> sinks_;
    int nextSinkId_ = 1;
};

}  // namespace shadeon
