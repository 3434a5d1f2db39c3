#pragma once
// A small lit room built in code, the way a level would set it up: a floor, a box, a glowing
// sphere, a lamp, the sun, a camera with post-processing, and a canvas with a title, a Chinese
// line and a health bar. Screenshot tests and the render benchmark draw it.

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessLayer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace render_test {

class RenderTestScene {
public:
    explicit RenderTestScene(platform::World& world);

    platform::World& world;
    platform::Camera* camera = nullptr;
    platform::PostProcessLayer* layer = nullptr;
    platform::PostProcessVolume* volume = nullptr;
    platform::Light* sun = nullptr;
    platform::Light* lamp = nullptr;
    platform::MeshRenderer* floor = nullptr;
    platform::MeshRenderer* box = nullptr;
    platform::MeshRenderer* glow = nullptr;
    platform::GameObject* canvas = nullptr;
    platform::Text* title = nullptr;
    platform::Text* chinese = nullptr;
    platform::Image* healthBar = nullptr;

    // A graphic's rectangle in pixels of the screen its canvas scales to (y up, origin lower left).
    static platform::UiRect pixelRect(const platform::Graphic& graphic);

    // An element anchored at the canvas's lower-left corner.
    platform::GameObject* element(const char* name, platform::GameObject* parent, glm::vec2 min, glm::vec2 size);
    platform::Text* text(const char* name, const char* value, int fontSize, glm::vec2 min, glm::vec2 size);
    platform::MeshRenderer* mesh(const char* name, platform::PrimitiveMesh shape, glm::vec3 position, glm::vec3 scale,
                                 platform::Color color);
};

}  // namespace render_test
