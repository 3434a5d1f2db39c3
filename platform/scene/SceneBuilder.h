#pragma once
// Turns parsed scene data into objects of a World, on the main thread. Every object is made
// inactive, gets its components and every field and reference set, and only then are the
// roots activated in file order, so awake and onEnable see final data. Scene events are bound
// at build time; a call that does not resolve is logged naming the file, line, object and field.
// A scene built to run registers its exports and links its references by "@Name" (SceneExports)
// before its roots are activated.

#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/scene/SceneReader.h"

namespace platform {

class Scene;
class World;
struct ExportLink;

struct BuiltScene {
    Scene* scene = nullptr;
    const SceneDescription* description = nullptr;
    std::vector<GameObject*> objects;  // by index of description->objects
};

class SceneBuilder {
public:
    explicit SceneBuilder(World& world);

    // Validation builds without binding scene events: it reports unresolved calls from the parse.
    void setBindEvents(bool bind) { bindEvents_ = bind; }

    // Builds the templates of `parsed` that are not loaded yet, then its objects into `scene`;
    // `origin` marks every object made (package content). Without `activate` the roots stay
    // inactive (validation looks at data without running anything).
    BuiltScene build(const ParsedScene& parsed, Scene* scene, std::uint32_t origin, bool activate);
    // Builds templates into their hidden scenes, skipping keys already loaded. Templates may
    // refer to each other in any order.
    std::vector<BuiltScene> buildTemplates(const std::vector<TemplateSource>& templates, std::uint32_t origin);

private:
    struct Pending;
    void createObjects(const SceneDescription& d, Scene* scene, GameObject* holder, std::uint32_t origin,
                       Pending& out);
    void fill(const SceneDescription& d, const Pending& built, std::vector<ExportLink>* links);

    World& world_;
    bool bindEvents_ = true;
};

}  // namespace platform
