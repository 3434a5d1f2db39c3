// `gloam validate` reports an item record that lacks its name in one of the seven languages:
// picked up under that language, it would be announced without a name.

#include "inventory/Items.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneDescription.h"
#include "platform/scene/Validator.h"

namespace gloam {
namespace {

using platform::SceneIssue;
using platform::ValidatedScene;

// Walks the built objects of a scene and tests each item record on them against a table of name
// fields. The missing fields and their languages are gathered side by side, so one record yields
// at most one issue however many names it lacks. The check takes part in validation through its
// registration at the end.
void checkItemNames(const ValidatedScene& s, std::vector<SceneIssue>& out) {
    static const struct {
        std::string Items::*name;
        const char* field;
        const char* language;
    } names[] = {{&Items::itemName, "itemName", "English"},
                 {&Items::itemName_Ch, "itemName_Ch", "Chinese"},
                 {&Items::itemName_Jp, "itemName_Jp", "Japanese"},
                 {&Items::itemName_Fr, "itemName_Fr", "French"},
                 {&Items::itemName_German, "itemName_German", "German"},
                 {&Items::itemName_It, "itemName_It", "Italian"},
                 {&Items::itemName_Portugese, "itemName_Portugese", "Portuguese"}};
    for (std::size_t i = 0; i < s.built.objects.size(); ++i) {
        const platform::GameObject* g = s.built.objects[i];
        if (!g) continue;
        for (const Items* item : g->getComponents<Items>()) {
            std::string fields, languages;
            for (const auto& n : names) {
                if (!(item->*n.name).empty()) continue;
                // A record without French and Italian names gives "Items.itemName_Fr,
                // Items.itemName_It" here and "French, Italian" below.
                fields += std::string(fields.empty() ? "Items." : ", Items.") + n.field;
                languages += std::string(languages.empty() ? "" : ", ") + n.language;
            }
            if (fields.empty()) continue;
            // The index i ties the issue to its object, so skipped null entries must still be
            // counted.
            out.push_back(s.issueAt(i, fields,
                                    "the item has no name in " + languages +
                                        "; picked up in that language it is announced without one"));
        }
    }
}

// Initialising this constant adds the check at program start; the comma expression only supplies a
// value to store.
const bool kRegistered = (platform::Validator::addCheck(checkItemNames), true);

}  // namespace
}  // namespace gloam
