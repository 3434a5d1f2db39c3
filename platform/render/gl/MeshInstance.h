#pragma once
// What the shaders need of one drawn object, laid out as per-instance vertex attributes so that
// every object of one batch goes out in a single instanced draw.

#include <glm/glm.hpp>

namespace platform {

struct MeshInstance {
    glm::mat4 model{1.f};
    glm::vec4 color{1.f};
    glm::vec4 emission{0.f};  // rgb: glow; a: dissolve amount
    glm::vec4 flags{0.f};     // x: 1 when the object receives shadows
    // Columns of the inverse transpose of the model's 3x3 part, which carries normals even
    // through uneven scales; worked out once per object instead of once per vertex.
    glm::vec4 normal[3]{};
};

}  // namespace platform
