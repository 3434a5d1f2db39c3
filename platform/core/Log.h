#pragma once
// The engine's diagnostic log: plain lines with a level. Tests capture lines with LogCapture;
// the game prints them to stderr and, when a log file is set, appends them there too.

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

void logLine(LogLevel level, std::string_view text);

// Lines below this level are dropped (not printed, not captured). Default: Info.
void setLogThreshold(LogLevel level);
// Whether a line of this level would be kept; the helpers below build no text for a dropped line.
bool logKeeps(LogLevel level);
// When set, lines are appended to this file as well as printed. Empty path: no file.
void setLogFile(const std::string& path);
// When false, nothing is printed to stderr (captures and the file still receive lines).
void setLogToStderr(bool enabled);

const char* logLevelName(LogLevel level);

namespace detail {
template <class... Parts>
std::string concat(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
}  // namespace detail

template <class... Parts> void logDebug(const Parts&... p) {
    if (logKeeps(LogLevel::Debug)) logLine(LogLevel::Debug, detail::concat(p...));
}
template <class... Parts> void logInfo(const Parts&... p) {
    if (logKeeps(LogLevel::Info)) logLine(LogLevel::Info, detail::concat(p...));
}
template <class... Parts> void logWarning(const Parts&... p) {
    if (logKeeps(LogLevel::Warning)) logLine(LogLevel::Warning, detail::concat(p...));
}
template <class... Parts> void logError(const Parts&... p) {
    if (logKeeps(LogLevel::Error)) logLine(LogLevel::Error, detail::concat(p...));
}

// Records every line logged while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // True when some line of at least `level` contains `fragment`.
    bool contains(std::string_view fragment, LogLevel level = LogLevel::Debug) const;
    std::size_t count(LogLevel level) const;
    void clear();

private:
    friend void logLine(LogLevel, std::string_view);
    std::vector<LogLine> lines_;
};

}  // namespace platform
