/*
 * Builds the printed position of a content issue and sends lists of issues to the log.
 */
#include "platform/scene/SceneIssue.h"

#include "platform/core/Log.h"

namespace platform {

std::string SceneIssue::place() const {
    // Parts that are not known are left out: with just the field 'tag' set the result is
    // "(content): field 'tag'", and an id without a name still prints object ''.
    std::string out = file.empty() ? std::string("(content)") : file;
    if (line > 0) out += ":" + std::to_string(line);
    if (!id.empty() || !object.empty()) {
        out += ": object '" + object + "'";
        if (!id.empty()) out += " (id " + id + ")";
    }
    if (!field.empty()) out += ": field '" + field + "'";
    return out;
}

bool hasErrors(const std::vector<SceneIssue>& issues) {
    for (const SceneIssue& i : issues)
        if (i.isError()) return true;
    return false;
}

void logIssues(const std::vector<SceneIssue>& issues) {
    for (const SceneIssue& i : issues) {
        if (i.eventCall) continue;
        if (i.isError()) logError(i.text());
        else logWarning(i.text());
    }
}

}  // namespace platform
