#pragma once
// The build order (content/build.json): {"scenes": ["scenes/MainMenu.json", ...]}. A scene's
// name is its file name without the extension; index 0 is the main menu.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/SceneIssue.h"

namespace platform {

class BuildList {
public:
    // Replaces the list with the one in `text`; on problems (reported naming `file`) the
    // entries that were valid are kept. With `contentRoot`, entries must name existing files.
    bool parse(std::string_view text, const std::string& file, std::vector<SceneIssue>& issues,
               const std::string& contentRoot = {});

    int count() const { return int(paths_.size()); }
    // Path inside the content folder; empty outside 0..count-1.
    const std::string& pathAt(int index) const;
    std::string nameAt(int index) const;
    // Index of a scene given by name or by path; -1 when it is not in the build.
    int indexOf(std::string_view nameOrPath) const;

    static std::string sceneNameOf(std::string_view path);

private:
    std::vector<std::string> paths_;
};

}  // namespace platform
