/*
 * Builds the starting key and pad tables, which Input's constructor feeds one by one to bindKey
 * and bindPadButton.
 */
#include "platform/input/DesktopBindings.h"

namespace platform {

std::vector<KeyBinding> defaultKeyBindings() {
    return {
        {SDL_SCANCODE_TAB, "Inventary"}, {SDL_SCANCODE_I, "Inventary"}, {SDL_SCANCODE_E, "Interact"},
        {SDL_SCANCODE_SPACE, "Jump"},    {SDL_SCANCODE_C, "Crouch"},    {SDL_SCANCODE_R, "Reload"},
        {SDL_SCANCODE_F, "Fire"},        {SDL_SCANCODE_Q, "Aim"},       {SDL_SCANCODE_ESCAPE, "Pause"},
    };
}

std::vector<PadBinding> defaultPadBindings() {
    return {
        {SDL_CONTROLLER_BUTTON_A, "Jump"},          {SDL_CONTROLLER_BUTTON_B, "Crouch"},
        {SDL_CONTROLLER_BUTTON_X, "Reload"},        {SDL_CONTROLLER_BUTTON_Y, "Interact"},
        {SDL_CONTROLLER_BUTTON_BACK, "Inventary"},  {SDL_CONTROLLER_BUTTON_START, "Pause"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Fire"}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Aim"},
    };
}

}  // namespace platform
