// What `gloam validate` says about texts: the table's own problems, and every label whose
// string key the table does not have.

#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/packages/localization/StringTable.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/Validator.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

void checkTable(std::vector<std::string>& lines) {
    const StringTable::Parsed table = StringTable::read(contentPath(StringTable::kFile), StringTable::kFile);
    lines.insert(lines.end(), table.problems.begin(), table.problems.end());
}

void checkKeys(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    std::optional<StringTable::Parsed> table;
    for (std::size_t i = 0; i < s.built.objects.size(); ++i) {
        const GameObject* g = s.built.objects[i];
        if (!g) continue;
        for (const Text* text : g->getComponents<Text>()) {
            if (text->stringKey.empty()) continue;
            if (!table) table = StringTable::read(contentPath(StringTable::kFile), StringTable::kFile);
            if (table->entries.count(text->stringKey)) continue;
            const SceneObjectDesc& d = s.built.description->objects[i];
            SceneIssue issue;
            issue.file = s.built.description->file;
            issue.line = d.line;
            issue.object = g->name();
            issue.id = d.id;
            issue.field = "Text.stringKey";
            issue.message = "'" + text->stringKey + "' is not in " + StringTable::kFile + "; the label shows its own text";
            out.push_back(issue);
        }
    }
}

const bool kRegistered = [] {
    Validator::addContentCheck(checkTable);
    Validator::addCheck(checkKeys);
    return true;
}();

}  // namespace
}  // namespace platform
