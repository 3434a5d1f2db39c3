/*
 * Finds components and writes their object fields by registered name, so callers need no concrete
 * C++ type. The two finders return the first match or nullptr, and findComponentNamed applies
 * componentNamed to one active object after another. setObjectField checks the field's type
 * information before it writes through the handle.
 */
#include "level/ComponentByName.h"

#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace gloam {

using namespace platform;

Component* componentNamed(const GameObject& object, std::string_view type) {
    const TypeInfo* wanted = TypeRegistry::instance().find(type);
    if (!wanted) return nullptr;
    for (const auto& c : object.components())
        if (c->type().isA(*wanted)) return c.get();
    return nullptr;
}

Component* findComponentNamed(const World& world, std::string_view type) {
    // A type that is not registered can match nothing, so this check saves walking through the
    // whole world.
    if (!TypeRegistry::instance().find(type)) return nullptr;
    for (GameObject* g : world.objects()) {
        if (!g->activeInHierarchy()) continue;
        if (Component* c = componentNamed(*g, type)) return c;
    }
    return nullptr;
}

bool setObjectField(Component& target, std::string_view field, GameObject* value, std::string_view caller) {
    const FieldInfo* info = nullptr;
    // The loop has no early exit, so if several fields share the name, the last one listed is
    // used.
    for (const FieldInfo* f : target.type().allFields())
        if (f->name == field) info = f;
    // Null skips the accepts test because it clears the reference; a non-null value must be of a
    // type the field takes.
    if (!info || info->type->kind != ValueKind::Ref || (value && !info->type->accepts(value))) {
        logWarning(caller, ": ", target.type().name, " on '", target.gameObject()->name(), "' has no object field '",
                   field, "'; it is left as it was");
        return false;
    }
    // Every Ref<T> is a RefBase with nothing added, so the handle can be written through the base.
    static_cast<RefBase*>(info->access(static_cast<Object*>(&target)))->reset(value);
    return true;
}

}  // namespace gloam
