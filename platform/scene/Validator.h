#pragma once
// Content validation (`gloam validate`): loads each scene and template in a scratch World and
// reports every problem, one line each:
//   scenes/Level2.json:14: object 'Door' (id 7): field 'Door.speed': a string where a float belongs
// Services add their own checks over the built objects (animation event names, say).

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneIssue.h"

namespace platform {

class World;

struct ValidationReport {
    std::vector<std::string> lines;  // one per problem
    int files = 0;
    bool clean() const { return lines.empty(); }
};

// What a check sees: the built, never activated objects of one file and their data.
struct ValidatedScene {
    World& world;
    const BuiltScene& built;
    bool isTemplate = false;

    // A problem with built object `object` (an index of built.objects), at its own line unless
    // `line` says another.
    SceneIssue issueAt(std::size_t object, std::string field, std::string message, int line = 0) const;
};

class Validator {
public:
    using Check = std::function<void(const ValidatedScene&, std::vector<SceneIssue>&)>;
    // A file of a service's own kind: `file` on disk, `display` as the report names it.
    using FileCheck = std::function<void(const std::string& file, const std::string& display, std::vector<SceneIssue>&)>;
    // A check of content beside the scenes (a table file, say): appends one line per problem.
    using ContentCheck = std::function<void(std::vector<std::string>& lines)>;

    // Each returns an id for removeCheck.
    static int addCheck(Check check);
    // The .json files under `folder` (of the content root) are handed to `check` instead of
    // being read as scenes. Returns an id for removeCheck.
    static int addFolderCheck(std::string folder, FileCheck check);
    // Runs when the whole content folder is validated, with the content root set to it.
    static int addContentCheck(ContentCheck check);
    static void removeCheck(int id);

    // `paths`: files or folders (as given, or inside `root`); empty means build.json,
    // project.json and every .json under scenes/, templates/ (and prefabs/) and the folders of
    // the folder checks.
    static ValidationReport validate(const std::string& root, const std::vector<std::string>& paths);
};

inline ValidationReport validateContent(const std::string& root, const std::vector<std::string>& paths) {
    return Validator::validate(root, paths);
}

}  // namespace platform
