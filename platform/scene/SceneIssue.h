#pragma once
// One problem found in content data, with where it is: file, line, object and field. Every
// consumer (the scene manager's log, `gloam validate`) prints it the same way:
//   scenes/Level2.json:14: object 'Door' (id hall-door): field 'Door.speed': a string where a float belongs

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SceneIssue {
    enum class Severity : std::uint8_t { Warning, Error };

    Severity severity = Severity::Error;
    std::string file;
    int line = 0;          // 0 when not known
    std::string object;    // the object's name; empty with an empty id when not about one object
    std::string id;        // the object's id in its file
    std::string field;
    std::string message;
    // A scene event call that does not resolve: binding reports it again when the scene is
    // built, so a load logs it from there and validation from here.
    bool eventCall = false;

    bool isError() const { return severity == Severity::Error; }
    // "file:line: object 'name' (id N): field 'x'": where, without the message.
    std::string place() const;
    std::string text() const { return place() + ": " + message; }
};

bool hasErrors(const std::vector<SceneIssue>& issues);
// Logs each issue at its severity, except event calls (binding logs those).
void logIssues(const std::vector<SceneIssue>& issues);

}  // namespace platform
