#pragma once
// Small glTF models made in code for tests and benchmarks that draw models before real ones
// exist: boxes on nodes, and a skinned figure on two joints. Written as .glb files, in glTF's own
// axes (the loader mirrors x into the engine's).

#include <string>

#include <glm/glm.hpp>

namespace test_models {

struct Look {
    glm::vec4 color{1.f};
    glm::vec3 emissive{0.f};
};

// One box `size` across, centred on the origin of a node "Crate" at `at`.
std::string crateGlb(glm::vec3 at, glm::vec3 size, const Look& look = {});

// A figure 2 m tall, origin between its feet: a body box (y 0..1.2, 0.6 wide) on joint "Hips" at
// the origin and a head box (y 1.2..2, 0.4 wide) on joint "Head" 1.2 m above it, both under an
// "Armature" node; one skin, bound at rest. `withClip` adds a one-second clip "Sway" moving the
// hips from x=0 to x=1.
std::string figureGlb(const Look& look = {}, bool withClip = false);

// Writes bytes to a file, creating its folder; false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace test_models
