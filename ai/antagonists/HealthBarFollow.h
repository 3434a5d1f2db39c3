#pragma once
// Keeps a hunter's health bar over the hunter on the HUD: the bar's pivot goes where the main
// camera sees a point above the hunter, and the bar's object is shown only while that point is on
// the screen. Without a main camera the bar stays where the layout put it.

#include <glm/vec3.hpp>

namespace platform {
class Slider;
class World;
}  // namespace platform

namespace gloam {

struct HealthBarFollow {
    static void follow(platform::World& world, platform::Slider& bar, const glm::vec3& worldPoint);
};

}  // namespace gloam
