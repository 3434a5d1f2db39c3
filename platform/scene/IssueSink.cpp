/*
 * Stamps each reported problem with the file and current object and appends it to the caller's
 * vector. That vector must outlive the sink, whose destructor may add one last entry.
 */
#include "platform/scene/IssueSink.h"

#include <utility>

namespace platform {

IssueSink::IssueSink(std::string file, std::vector<SceneIssue>& out) : file_(std::move(file)), out_(out) {}

// With 250 problems, 100 are listed and this entry reports the other 150. It is an error if any
// error was reported, listed or not.
IssueSink::~IssueSink() {
    if (dropped_ == 0) return;
    SceneIssue i;
    i.severity = errors_ > 0 ? SceneIssue::Severity::Error : SceneIssue::Severity::Warning;
    i.file = file_;
    i.message = std::to_string(dropped_) + " more problems are not listed";
    out_.push_back(std::move(i));
}

void IssueSink::setObject(std::string name, std::string id) {
    object_ = std::move(name);
    id_ = std::move(id);
}

void IssueSink::clearObject() {
    object_.clear();
    id_.clear();
}

void IssueSink::error(int line, std::string field, std::string message) {
    // Counted before add() can drop the issue, so hasErrors() stays right past the limit.
    ++errors_;
    add(SceneIssue::Severity::Error, line, std::move(field), std::move(message));
}

void IssueSink::warning(int line, std::string field, std::string message) {
    add(SceneIssue::Severity::Warning, line, std::move(field), std::move(message));
}

void IssueSink::eventCallWarning(int line, std::string field, std::string message) {
    add(SceneIssue::Severity::Warning, line, std::move(field), std::move(message), true);
}

void IssueSink::add(SceneIssue::Severity severity, int line, std::string field, std::string message, bool eventCall) {
    if (listed_ >= kMaxListed) {
        ++dropped_;
        return;
    }
    ++listed_;
    SceneIssue i;
    i.severity = severity;
    i.file = file_;
    i.line = line;
    i.object = object_;
    i.id = id_;
    i.field = std::move(field);
    i.message = std::move(message);
    i.eventCall = eventCall;
    out_.push_back(std::move(i));
}

}  // namespace platform
