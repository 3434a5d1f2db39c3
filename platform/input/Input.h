#pragma once
// What the player's hands do, read the same way whatever the device: the touches on the screen,
// axes by name ("Horizontal", "Vertical", "Mouse X2", "Mouse Y2"), named buttons and keys.
// Devices and on-screen controls only queue changes; the world's input step applies them in the
// order they came, so a frame sees one consistent state and down/up hold for exactly one frame.
// A press and release within one frame are spread over two frames so neither is missed.
// Touches are also handed to the interface's event system as pointers, which is how the
// on-screen joystick, touchpad and buttons hear them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/core/WorldService.h"
#include "platform/input/DesktopBindings.h"
#include "platform/input/PressTable.h"
#include "platform/input/Touch.h"

namespace platform {

class EventSystem;
class UiService;
class World;

// Who holds an axis; each source keeps its own value and the strongest one is read.
enum class AxisSource { Keyboard = 0, Gamepad = 1, OnScreen = 2 };

class Input : public WorldService {
public:
    static constexpr ServiceKind kKind = ServiceKind::Input;
    explicit Input(World& world);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // ---- reading (valid from the input step on, for the rest of the frame)
    int touchCount() const { return int(touches_.size()); }
    // The touch at `index` (0 .. touchCount()-1, in the order they went down); outside that
    // range an error is logged and a cancelled touch is returned.
    const Touch& getTouch(int index) const;
    // The strongest held value (keys, pad, on-screen stick) plus this frame's movement (mouse,
    // touchpad); 0 for an axis nothing wrote.
    float getAxis(std::string_view name) const;
    bool getButton(std::string_view name) const { return buttons_.held(name); }
    bool getButtonDown(std::string_view name) const { return buttons_.down(name); }
    bool getButtonUp(std::string_view name) const { return buttons_.up(name); }
    bool getKey(SDL_Scancode key) const { return keys_.held(int(key)); }
    bool getKeyDown(SDL_Scancode key) const { return keys_.down(int(key)); }
    bool getKeyUp(SDL_Scancode key) const { return keys_.up(int(key)); }

    // ---- writing (applied at the next input step, or in this one when called from it)
    // A held axis value of one source, kept until changed; clamped to -1..1.
    void setAxis(const std::string& name, float value, AxisSource source = AxisSource::OnScreen);
    // Movement added to the axis for one frame only.
    void addAxisDelta(const std::string& name, float delta);
    // `holder` tells apart several things holding one button (two on-screen buttons, a key).
    void pressButton(const std::string& name, std::uint64_t holder = 0);
    void releaseButton(const std::string& name, std::uint64_t holder = 0);
    // Touches with a chosen finger id (tests, replays); a finger id already down is refused.
    void beginTouch(int fingerId, const glm::vec2& screenPoint);
    void moveTouch(int fingerId, const glm::vec2& screenPoint);
    void endTouch(int fingerId, const glm::vec2& screenPoint);
    void cancelTouch(int fingerId);
    // Lets every touch, key and button go and zeroes device axes (focus lost).
    void releaseAll();

    // ---- desktop devices
    // Feeds one SDL event: keys, mouse (left button as a touch, motion as "Mouse X2"/"Mouse Y2"
    // while the right button is held or the mouse is captured), fingers, game controllers.
    void handleEvent(const SDL_Event& event);
    // While captured (relative mouse mode, set by the window), motion always turns the view.
    void setMouseCaptured(bool captured) { mouseCaptured_ = captured; }
    bool mouseCaptured() const { return mouseCaptured_; }
    void bindKey(SDL_Scancode key, const std::string& button);
    void bindPadButton(SDL_GameControllerButton padButton, const std::string& button);
    // Whether a key or a pad button feeds the named button.
    bool isBound(std::string_view button) const;
    // Axis units per pixel of mouse motion.
    float mouseSensitivity = 0.1f;
    // Stick deflections below this fraction read as 0; above it the range is rescaled to 0..1.
    float stickDeadZone = 0.15f;

    void input(World& world) override;
    void shutdown(World& world) override;

private:
    enum class OpKind { TouchBegin, TouchMove, TouchEnd, TouchCancel, KeyDown, KeyUp, ButtonDown, ButtonUp,
                        AxisHeld, AxisDelta, ReleaseHolder, ReleaseAll };
    struct Op {
        Op(OpKind k, std::uint64_t s = 0, std::string n = {}, glm::vec2 p = glm::vec2(0.f), int a = 0)
            : kind(k), source(s), name(std::move(n)), point(p), axisSource(a) {}
        OpKind kind;
        std::uint64_t source;  // touch source, scancode, or button holder
        std::string name;      // button or axis
        glm::vec2 point;       // touch position, or x: axis value
        int axisSource;
    };
    // The touch, key or button (name and holder) an op changes; the other ops change none.
    enum class Channel { None, Touch, Key, Button };
    static Channel channelOf(OpKind kind);
    static bool sameChannel(const Op& a, const Op& b);
    struct ActiveTouch {
        std::uint64_t source = 0;
        Touch touch;
    };
    struct Axis {
        float held[3] = {0.f, 0.f, 0.f};
        float frameDelta = 0.f;
    };

    void queue(Op op) { queue_.push_back(std::move(op)); }
    // Applies one op; false when it must wait for the next frame.
    bool apply(const Op& op);
    bool applyTouch(const Op& op);
    void startFrame();
    void updateKeyboardAxes();
    ActiveTouch* findTouch(std::uint64_t source);
    int freeFingerId() const;
    glm::vec2 toScreen(float windowX, float windowY) const;
    glm::vec2 screenSize() const;
    void handleKey(const SDL_KeyboardEvent& key, bool down);
    void handleMouseButton(const SDL_MouseButtonEvent& button, bool down);
    void handleMouseMotion(const SDL_MouseMotionEvent& motion);
    void handleFinger(const SDL_TouchFingerEvent& finger, OpKind kind);
    void handlePadAxis(const SDL_ControllerAxisEvent& axis);
    void handlePadDevice(const SDL_ControllerDeviceEvent& device, bool added);
    float deadZoned(std::int16_t raw) const;

    UiService& ui_;
    EventSystem& events_;
    std::vector<Op> queue_;
    std::vector<Op> nextFrame_;       // ops that wait for the next input step
    std::vector<Op> pending_;         // the ops of this input step
    std::vector<std::size_t> waiting_;  // in pending_: the first op of each channel that waits
    std::vector<ActiveTouch> touches_;
    std::map<std::string, Axis, std::less<>> axes_;
    PressTable<std::string> buttons_;
    PressTable<int> keys_;
    std::multimap<int, std::string> keyBindings_;
    std::multimap<int, std::string> padBindings_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_JoystickID, std::array<bool, 2>> triggerHeld_;  // left, right
    bool mouseLeft_ = false;
    bool mouseRight_ = false;
    bool mouseCaptured_ = false;
};

}  // namespace platform
