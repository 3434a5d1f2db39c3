#pragma once
// Position, rotation and scale of a game object in the hierarchy. World placement is cached and
// recomputed lazily: changing a transform marks its subtree stale, reading recomputes the path.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"

namespace platform {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world placement is kept, otherwise the local one.
    // Parenting under a descendant of itself is refused with a logged error.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_[i]; }
    Transform* find(std::string_view childName) const;
    bool isChildOf(const Transform* ancestor) const;
    Transform* root();
    int siblingIndex() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p);
    void setLocalRotation(const glm::quat& r);
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& r);
    void setPositionAndRotation(const glm::vec3& p, const glm::quat& r);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;
    void setForward(const glm::vec3& f);

    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    void translate(const glm::vec3& d, Space space = Space::Self);
    void rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const;  // rotation only
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 transformVector(const glm::vec3& v) const;  // rotation and scale
    glm::vec3 inverseTransformVector(const glm::vec3& v) const;

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const;

    // For code that wrote the local fields directly (scene loading, template copies).
    void invalidate();

    // Grows whenever any transform (or an object's layer) changes, so that a service mirroring
    // them (physics bodies) can skip its walk when nothing moved since the last one.
    static std::uint64_t changes() { return changes_.load(std::memory_order_relaxed); }
    static void noteChange() { changes_.fetch_add(1, std::memory_order_relaxed); }

private:
    friend class World;
    friend struct TransformFields;
    void markDirty();
    void refresh() const;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable glm::mat4 world_{1.f};
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 lossyScale_{1.f};
    mutable bool dirty_ = true;
    static inline std::atomic<std::uint64_t> changes_{0};
};

}  // namespace platform
