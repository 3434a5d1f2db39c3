#pragma once
// Names by which one loaded scene reaches objects of another: an object declares
// "export": "Controller", and a reference "@Controller" in any loaded scene (a ref field, a list
// entry, a record's ref, an event call's target or object argument) points at it. Several scenes
// may export one name (each level scene exports its own controller): a reference takes its own
// scene's export first, so a template placed in a level reaches that level's objects. A
// reference waits until a scene exporting its name is loaded, in either order; one still
// waiting when no load is left in the queue is logged once, naming its scene, file, object and
// field and the loaded scenes, and stays null. A linked reference is kept while its owner
// lives, so that a scene unloaded and loaded again is linked to once more.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace platform {

class Scene;
struct ValueType;
struct FieldInfo;

// Where a waiting reference sits: a field of a component, through list entries and record
// members, ending at a ref, or at an event call's target or object argument.
struct ExportLink {
    struct Step {
        const FieldInfo* member = nullptr;  // a record's member, or
        std::size_t index = 0;              // an entry of a list
    };
    enum class Kind { Ref, CallTarget, CallObject };

    Ref<Component> owner;
    const FieldInfo* field = nullptr;
    std::vector<Step> steps;
    Kind kind = Kind::Ref;
    std::size_t call = 0;        // the call of the event, for the call kinds
    std::string callComponent;   // an object argument: the component of that type
    std::string name;            // without the '@'
    std::string scene;
    std::string place;           // "file:line: object 'x' (id y): field 'z'"
    Ref<GameObject> linkedTo;    // the export it points at now
    bool linked = false;         // ever: one whose scene was unloaded is not missing
    bool warned = false;
};

class SceneExports {
public:
    // An export of a scene just built; a name the scene already exports keeps its first object.
    void add(Scene& scene, const std::string& file, const std::string& name, GameObject* object, const std::string& place);
    void wait(ExportLink link) { links_.push_back(std::move(link)); }
    // Points every reference whose name is exported now at its object, unless it already
    // points there.
    void resolve();
    // Logs each reference still waiting, once; `loaded` names the scenes it could have come from.
    void warnUnresolved(const std::string& loaded);

    // The object exported by `name`: the one of `from` where it exports the name, else the first
    // loaded scene's.
    GameObject* find(const std::string& name, const Scene* from = nullptr) const;
    // The name `object` is exported by, or null.
    const std::string* nameOf(const GameObject* object) const;
    bool waiting() const;
    void clear();

private:
    struct Export {
        Ref<GameObject> object;
        std::string scene;
        std::string place;
    };
    void link(ExportLink& l, GameObject* target) const;

    std::unordered_map<std::string, std::vector<Export>> exports_;
    std::vector<ExportLink> links_;
};

}  // namespace platform
