#pragma once
// The spelling of ids and names in scene files. An id is a non-empty run of [A-Za-z0-9_.-],
// unique in its file; an object inside a placed template is reached by the path
// "<instance id>/<id inside the template>"; "@Name" names an object another scene exports.

#include <string>
#include <string_view>

namespace platform {

bool isSceneId(std::string_view id);
// An id or a path of ids joined by '/'.
bool isScenePath(std::string_view path);
// "@Name" with Name spelled like an id.
bool isExportRef(std::string_view ref);
// "porch lamp #2" -> "porch-lamp-2": an id made from a name; "object" when nothing is left.
std::string idFromName(std::string_view name);

}  // namespace platform
