#pragma once
// Reads the text of a scene or template file into a SceneDescription, checking everything that
// can be checked without building: JSON syntax, keys, component types, fields and their value
// kinds, ids, parents, references, exports, tags, layers and template paths. Placed templates are
// read (each once per parse) and copied in with their overrides, so the description holds every
// object the scene builds. Touches no World and runs no component code, so it may run on a
// loader thread. The format is described in the README ("Scene files").
//
//   {"format": 1, "objects": [{"id": "player", "name": "Player", "tag": "Player", "layer": "player",
//     "active": true, "parent": null, "export": "Player",
//     "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//     "components": [{"type": "Door", "enabled": true, "fields": {"speed": 2.5, "next": "@Hall"}}]},
//    {"id": "hud", "template": "templates/Hud.json", "overrides": {"ammo": {"active": false}}}]}

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ContentRoots.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/SceneIssue.h"

namespace platform {

class SceneParser {
public:
    static constexpr int kFormat = 1;

    SceneParser(const ProjectSettings& settings, const ContentRoots& roots);

    // Issues name `file`. The description is complete only when no issue is an error. A
    // template file must hold exactly one root object (its children are part of it).
    SceneDescription parse(std::string_view text, const std::string& file, bool asTemplate,
                           std::vector<SceneIssue>& issues) const;

private:
    const ProjectSettings& settings_;
    const ContentRoots& roots_;
};

}  // namespace platform
