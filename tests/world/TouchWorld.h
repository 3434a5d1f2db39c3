#pragma once
// A headless world for the touch controls: a 1920 x 1080 screen, a full-screen canvas (one
// canvas unit per pixel), and a main camera at the origin looking along +z with a 90-degree
// view, so the screen's centre looks straight ahead.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace world_test {

constexpr float kTouchFrame = 1.f / 60.f;
inline const glm::vec2 kScreen{1920.f, 1080.f};
inline const glm::vec2 kCentre = kScreen * 0.5f;

struct TouchWorld {
    platform::World world;
    platform::Input& input;
    platform::GameObject* canvas = nullptr;

    TouchWorld() : input(world.service<platform::Input>()) {
        world.service<platform::UiService>().setScreenSize(kScreen);
        canvas = world.createObject("Canvas");
        canvas->addComponent<platform::RectTransform>();
        auto* c = canvas->addComponent<platform::Canvas>();
        c->scaleMode = platform::UiScaleMode::ConstantPixelSize;
        platform::GameObject* eye = world.createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->addComponent<platform::Camera>()->fieldOfView = 90.f;
    }

    // A one-metre box `distance` metres straight ahead of the camera, shifted by `sideways` on x.
    platform::GameObject* box(const std::string& name, float distance, float sideways = 0.f) {
        platform::GameObject* g = world.createObject(name);
        g->transform()->setPosition({sideways, 0.f, distance});
        g->addComponent<platform::BoxCollider>();
        return g;
    }
    // A picture element whose rectangle of `size` has its lower-left corner at `min`.
    platform::GameObject* element(const std::string& name, glm::vec2 min, glm::vec2 size) {
        platform::GameObject* g = world.createObject(name, canvas->transform());
        auto* r = g->addComponent<platform::RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
        r->anchoredPosition = min;
        r->sizeDelta = size;
        g->addComponent<platform::Image>();
        return g;
    }
    void frame() { world.tick(kTouchFrame); }
};

}  // namespace world_test
