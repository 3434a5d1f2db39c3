// What `gloam validate` says about texts: the table's own problems, and every label or scene
// event call whose string key the table does not have.

#include "platform/core/GameObject.h"
#include "platform/core/Paths.h"
#include "platform/packages/localization/StringTable.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/Validator.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

// The entries read here are dropped; only the problem lines are kept, appended after whatever the
// list already holds.
void checkTable(std::vector<std::string>& lines) {
    const StringTable::Parsed table = StringTable::read(contentPath(StringTable::kFile), StringTable::kFile);
    lines.insert(lines.end(), table.problems.begin(), table.problems.end());
}

// The string keys of the scene-event calls in a field's value, with their lines.
void eventKeys(const SceneValue& v, std::vector<const SceneCallDesc*>& out) {
    // The collected pointers point into v, so the description has to outlive the list. Calls
    // without a key are left out.
    for (const SceneCallDesc& c : v.calls)
        if (!c.stringKey.empty()) out.push_back(&c);
    // Calls can sit in list items or nested fields at any depth, so the walk recurses into both.
    for (const SceneValue& item : v.items) eventKeys(item, out);
    for (const SceneFieldDesc& f : v.fields) eventKeys(f.value, out);
}

void checkKeys(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    // Filled at the first key looked up and reused for the rest of this scene, so a scene without
    // string keys never opens the file.
    std::optional<StringTable::Parsed> table;
    const auto known = [&](const std::string& key) {
        if (!table) table = StringTable::read(contentPath(StringTable::kFile), StringTable::kFile);
        return table->entries.count(key) > 0;
    };
    for (std::size_t i = 0; i < s.built.objects.size(); ++i) {
        const GameObject* g = s.built.objects[i];
        // Built objects and their descriptions share the index i, so an empty slot is skipped and
        // the numbering stays aligned.
        if (!g) continue;
        const SceneObjectDesc& d = s.built.description->objects[i];
        const auto report = [&](int line, const std::string& field, const std::string& key, const char* what) {
            out.push_back(s.issueAt(i, field, "'" + key + "' is not in " + StringTable::kFile + "; " + what, line));
        };
        // Labels are read from the built component, and their issues point at the object's line;
        // the event calls below carry lines of their own.
        for (const Text* text : g->getComponents<Text>())
            if (!text->stringKey.empty() && !known(text->stringKey))
                report(d.line, "Text.stringKey", text->stringKey, "the label shows its own text");
        for (const SceneComponentDesc& c : d.components)
            for (const SceneFieldDesc& f : c.fields) {
                std::vector<const SceneCallDesc*> calls;
                eventKeys(f.value, calls);
                for (const SceneCallDesc* call : calls)
                    if (!known(call->stringKey))
                        report(call->line, c.type->name + "." + f.field->name, call->stringKey,
                               "the call passes its own text");
            }
    }
}

// Initialising this constant runs the lambda, which registers both checks during static
// initialization.
const bool kRegistered = [] {
    Validator::addContentCheck(checkTable);
    Validator::addCheck(checkKeys);
    return true;
}();

}  // namespace
}  // namespace platform
