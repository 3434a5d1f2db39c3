#pragma once
// Converts the JSON of one field into a SceneValue for the field's value kind, reporting a
// value that does not fit ("a string where an int belongs"). References are only collected
// here; the parser checks them once every object of the file is known.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/ContentRoots.h"
#include "platform/scene/FieldPath.h"
#include "platform/scene/IssueSink.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneDescription.h"

namespace platform {

struct RefUse {
    std::string id;                   // an id, a path into a placed template, or "@Name"
    const ValueType* type = nullptr;  // the ref field's type; null for event targets and arguments
    std::string component;            // an event's object argument: the component type it names
    std::size_t object = 0;           // index of the object whose data holds the reference
    std::string field;
    int line = 0;
};

// An event call, kept for the checks that need every object of the file.
struct CallUse {
    SceneCallDesc call;
    std::size_t object = 0;
    std::string field;
};

class SceneValueReader {
public:
    // Layer masks name their layers through `settings`.
    SceneValueReader(const JsonDocument& doc, IssueSink& sink, const ContentRoots& roots, const ProjectSettings& settings);

    // References read from now on belong to this object (an index into the file's objects).
    void setObject(std::size_t index) { object_ = index; }
    // False (reported) when `json` does not fit `type`.
    bool read(const Json& json, const ValueType& type, const FieldPath& field, int line, SceneValue& out);

    std::vector<RefUse>& refs() { return refs_; }
    std::vector<TemplateUse>& templates() { return templates_; }
    std::vector<CallUse>& calls() { return calls_; }

private:
    bool readEvent(const Json& json, const FieldPath& field, int line, SceneValue& out);
    bool readCall(const Json& json, const FieldPath& field, int line, SceneCallDesc& call);
    bool readArgument(const Json& json, const FieldPath& field, int line, SceneCallDesc& call);
    bool readLayerMask(const Json& json, const FieldPath& field, int line, SceneValue& out);
    bool readPath(const Json& json, const ValueType& type, const FieldPath& field, int line, SceneValue& out);
    bool readId(const Json& json, const FieldPath& field, int line, std::string& id);
    bool mismatch(const Json& json, const char* expected, const FieldPath& field, int line);
    int lineOf(const Json& json, int fallback) const;

    const JsonDocument& doc_;
    IssueSink& sink_;
    const ContentRoots& roots_;
    const ProjectSettings& settings_;
    std::size_t object_ = 0;
    std::vector<RefUse> refs_;
    std::vector<TemplateUse> templates_;
    std::vector<CallUse> calls_;
};

// "a string", "an integer", "null"...: how messages name the kind of a JSON value.
const char* jsonKindName(const Json& json);

}  // namespace platform
