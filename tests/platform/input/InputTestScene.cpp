/*
 * Sets up a world with a 1920 by 1080 screen and a canvas, places touch controls on it, and packs
 * plain values into SDL events. The joystick, touchpad and button helpers each build a rectangle
 * with element() and add their component to it. The event builders touch no scene: a test passes
 * their result to the input's handleEvent, then runs a frame for it to take effect.
 */
#include "tests/platform/input/InputTestScene.h"

#include "platform/input/InputButton.h"
#include "platform/input/Joystick.h"
#include "platform/input/Touchpad.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

namespace input_test {

using namespace platform;

// The reference is taken from world, which works because world is declared before input and so is
// built first.
InputTestScene::InputTestScene() : input(world.service<Input>()) {
    world.service<UiService>().setScreenSize({1920.f, 1080.f});
    canvas = world.createObject("Canvas");
    canvas->addComponent<RectTransform>();
    canvas->addComponent<Canvas>();
}

GameObject* InputTestScene::element(const std::string& name, glm::vec2 min, glm::vec2 size) {
    GameObject* g = world.createObject(name, canvas->transform());
    auto* r = g->addComponent<RectTransform>();
    // With anchors and pivot all at the lower-left corner, anchoredPosition is the rectangle's own
    // corner and sizeDelta its full size.
    r->anchorMin = r->anchorMax = r->pivot = {0.f, 0.f};
    r->anchoredPosition = min;
    r->sizeDelta = size;
    g->addComponent<Image>();
    return g;
}

Joystick* InputTestScene::joystick(glm::vec2 min, glm::vec2 size, float range) {
    auto* j = element("Stick", min, size)->addComponent<Joystick>();
    j->movementRange = range;
    return j;
}

Touchpad* InputTestScene::touchpad(glm::vec2 min, glm::vec2 size) {
    return element("Touchpad", min, size)->addComponent<Touchpad>();
}

InputButton* InputTestScene::button(const std::string& buttonName, glm::vec2 min, glm::vec2 size) {
    // The object is called "Fire button" for the name "Fire"; only buttonName on the component is
    // the name that input queries use.
    auto* b = element(buttonName + " button", min, size)->addComponent<InputButton>();
    b->buttonName = buttonName;
    return b;
}

SDL_Event keyEvent(SDL_Scancode key, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = key;
    return e;
}

// Positions are window pixels as SDL reports them, with y growing downward, opposite to the
// canvas.
SDL_Event mouseButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The relative motion is passed separately and not derived from x and y, so a test can move the
// pointer with no look movement.
SDL_Event mouseMotion(int x, int y, int xrel, int yrel) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = xrel;
    e.motion.yrel = yrel;
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // A fixed device id makes all fingers come from one touch screen. Their x and y are fractions
    // of the window from 0 to 1, not pixels.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value, SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    // SDL stores the axis in a byte, hence the cast from the enum.
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton button, bool down, SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = Uint8(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

}  // namespace input_test
