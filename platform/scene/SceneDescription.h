#pragma once
// What a scene file says, checked and converted but not yet built: the parser fills it (on any
// thread: no component code runs), the builder turns it into objects on the main thread.
// Refs name objects by their id in the same file (an object inside a placed template by
// "<instance id>/<id inside the template>"), or by "@Name" an object another loaded scene exports;
// templates and assets are paths.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Arg.h"
#include "platform/core/SceneEvent.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Value.h"

namespace platform {

struct SceneCallDesc {
    std::string target;
    std::string component;
    std::string method;
    EventArgMode mode = EventArgMode::None;
    Arg fixed;                     // kind and value of a fixed argument
    std::string fixedObject;       // an object argument: its id (empty: none)
    std::string fixedComponent;    // ...or that object's component of this type
    int line = 0;
    std::string stringKey;         // a string argument's string-table entry (empty: none)
};

struct SceneFieldDesc;

// A value for a field of kind `type->kind`.
struct SceneValue {
    const ValueType* type = nullptr;
    int line = 0;
    int i = 0;                 // int, enum, bool; a layer mask's bits
    float f = 0;
    std::string text;          // string; template or asset path as written
    std::string key;           // template: its cache key
    glm::vec4 v{0.f};          // vec2/3/4; colour r,g,b,a; rotation x,y,z,w
    std::string ref;           // object id or "@Name", empty for none
    std::vector<SceneValue> items;        // list
    std::vector<SceneFieldDesc> fields;   // record: the fields the file sets
    std::vector<SceneCallDesc> calls;     // event
};

struct SceneFieldDesc {
    const FieldInfo* field = nullptr;
    SceneValue value;
    bool inherited = false;  // set by the placed template's file (its lines), not by an override
};

struct SceneComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    int line = 0;
    std::vector<SceneFieldDesc> fields;
};

struct SceneObjectDesc {
    std::string id;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    std::string parent;        // empty: a root of the file
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};
    int line = 0;
    std::string file;          // empty: the scene's own file; else the placed template it came from
    std::string exportName;    // the name other scenes reach it by ("export")
    std::string placed;        // the root of a placed template: the template's path as written
    std::vector<SceneComponentDesc> components;
    std::vector<std::size_t> children;  // indices into SceneDescription::objects, file order
};

// A template a file refers to.
struct TemplateUse {
    std::string key;
    std::string file;     // on disk
    std::string package;  // empty for the game's own
};

// A reference by "@Name" to an object another loaded scene exports, kept to resolve after loads.
struct SceneImport {
    std::string name;          // without the '@'
    std::size_t object = 0;    // index of the object whose data holds it
    std::string field;
    int line = 0;
};

struct SceneDescription {
    std::string file;  // as messages name it
    std::vector<SceneObjectDesc> objects;
    std::vector<std::size_t> roots;  // file order
    std::vector<TemplateUse> templates;
    std::vector<SceneImport> imports;
    std::unordered_map<std::string, std::size_t> byId;

    // Index of the object with this id, or objects.size().
    std::size_t indexOf(const std::string& id) const {
        auto it = byId.find(id);
        return it == byId.end() ? objects.size() : it->second;
    }
};

}  // namespace platform
