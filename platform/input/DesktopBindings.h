#pragma once
// The desktop controls the game starts with: keys and pad buttons that press the named
// buttons the on-screen controls also press. The table in README.md ("Controls") lists them.

#include <string>
#include <vector>

#include <SDL.h>

namespace platform {

struct KeyBinding {
    SDL_Scancode key;
    std::string button;
};

struct PadBinding {
    SDL_GameControllerButton padButton;
    std::string button;
};

std::vector<KeyBinding> defaultKeyBindings();
std::vector<PadBinding> defaultPadBindings();

// Pad triggers pulled past this fraction press their named button.
constexpr float kTriggerPressThreshold = 0.5f;
inline const char* kLeftTriggerButton = "Aim";
inline const char* kRightTriggerButton = "Fire";

}  // namespace platform
