#pragma once
// Collects the issues of one file while it is read, naming the object being read. A broken file
// can hold thousands of problems; past a limit the rest are counted, not listed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/SceneIssue.h"

namespace platform {

class IssueSink {
public:
    IssueSink(std::string file, std::vector<SceneIssue>& out);
    ~IssueSink();
    IssueSink(const IssueSink&) = delete;
    IssueSink& operator=(const IssueSink&) = delete;

    // Later issues name this object (until cleared).
    void setObject(std::string name, std::string id);
    void clearObject();

    void error(int line, std::string field, std::string message);
    void warning(int line, std::string field, std::string message);
    void eventCallWarning(int line, std::string field, std::string message);
    bool hasErrors() const { return errors_ > 0; }
    const std::string& file() const { return file_; }

    static constexpr std::size_t kMaxListed = 100;

private:
    void add(SceneIssue::Severity severity, int line, std::string field, std::string message, bool eventCall = false);

    std::string file_;
    std::vector<SceneIssue>& out_;
    std::string object_;
    std::string id_;
    std::size_t listed_ = 0;
    std::size_t dropped_ = 0;
    std::size_t errors_ = 0;
};

}  // namespace platform
