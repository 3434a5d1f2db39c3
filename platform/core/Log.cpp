/*
 * Hands each kept line to stderr, to the log file when one is open, and to the live captures. The
 * threshold is tested first through an atomic; after that one mutex covers the sinks, the list of
 * captures and the lines stored in them, so two threads' lines do not mix. A capture puts its own
 * address in the list on construction and takes it out on destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace platform {
namespace {

// Scene parsing may log from a loader thread, so the sinks are guarded.
struct LogState {
    std::mutex mutex;
    // Read without the lock, so that a dropped line costs no locking.
    std::atomic<LogLevel> threshold{LogLevel::Info};
    bool toStderr = true;
    std::ofstream file;
    std::vector<LogCapture*> captures;
};

// Built on first use, so other static objects may log before main starts.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void logLine(LogLevel level, std::string_view text) {
    if (!logKeeps(level)) return;
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.toStderr) std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), int(text.size()), text.data());
    if (s.file.is_open()) {
        s.file << '[' << logLevelName(level) << "] " << text << '\n';
        // Flushed per line so that a crash does not lose lines still in the stream's buffer.
        s.file.flush();
    }
    for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
}

void setLogThreshold(LogLevel level) { state().threshold.store(level, std::memory_order_relaxed); }

bool logKeeps(LogLevel level) { return level >= state().threshold.load(std::memory_order_relaxed); }

void setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    s.file.open(path, std::ios::app);
    // Printed directly because logLine would lock the mutex this thread already holds.
    if (!s.file) std::fprintf(stderr, "[warning] cannot open log file %s; logging to stderr only\n", path.c_str());
}

void setLogToStderr(bool enabled) {
    std::lock_guard lock(state().mutex);
    state().toStderr = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}

// Must leave the list before lines_ is destroyed, or logLine would write into a dead object; the
// lock waits for a line being delivered.
LogCapture::~LogCapture() {
    std::lock_guard lock(state().mutex);
    auto& c = state().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(state().mutex);
    return lines_;
}

bool LogCapture::contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(state().mutex);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level >= level && l.text.find(fragment) != std::string::npos;
    });
}

std::size_t LogCapture::count(LogLevel level) const {
    std::lock_guard lock(state().mutex);
    return std::size_t(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    lines_.clear();
}

}  // namespace platform
