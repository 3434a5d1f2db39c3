#pragma once
// A headless world with a full-screen canvas (one canvas unit per pixel unless a case scales
// the screen) and helpers for on-screen controls and synthetic SDL events.

#include <string>

#include <SDL.h>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace platform {
class GameObject;
class Joystick;
class Touchpad;
class InputButton;
}  // namespace platform

namespace input_test {

class InputTestScene {
public:
    platform::World world;
    platform::Input& input;
    platform::GameObject* canvas = nullptr;

    InputTestScene();
    // A picture element whose rectangle is `size` at `min` (canvas units from the lower-left).
    platform::GameObject* element(const std::string& name, glm::vec2 min, glm::vec2 size);
    platform::Joystick* joystick(glm::vec2 min, glm::vec2 size, float range);
    platform::Touchpad* touchpad(glm::vec2 min, glm::vec2 size);
    platform::InputButton* button(const std::string& buttonName, glm::vec2 min, glm::vec2 size);
    void frame() { world.tick(1.f / 60.f); }
};

SDL_Event keyEvent(SDL_Scancode key, bool down, bool repeat = false);
SDL_Event mouseButton(Uint8 button, bool down, int x, int y);
SDL_Event mouseMotion(int x, int y, int xrel, int yrel);
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y);
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad = 0);
SDL_Event padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad = 0);

}  // namespace input_test
