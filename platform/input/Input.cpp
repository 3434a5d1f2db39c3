/*
 * Turns SDL events and the calls of on-screen controls into one steady input state per frame.
 * Presses, touches and axis changes are appended to queue_ as ops; input() then starts a new
 * frame, applies the ops in order and moves those that must wait to nextFrame_, which leads the
 * following step. Applying an op changes touches_, keys_, buttons_ or axes_ and passes touches on
 * to the event system, whose handlers may queue more ops for the same step. Hovering skips the
 * queue and reaches the event system at once.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiService.h"

namespace platform {
namespace {

// Touch sources and button holders share one 64-bit space, told apart by the top bits.
constexpr std::uint64_t kDirectTouch = 1ull << 60;
// The mouse has a single source value, so it can be one touch at most; fingers and direct touches
// add their own id in the low bits.
constexpr std::uint64_t kMouseTouch = 2ull << 60;
constexpr std::uint64_t kFingerTouch = 3ull << 60;
constexpr std::uint64_t kKeyHolder = 4ull << 60;
constexpr std::uint64_t kPadHolder = 5ull << 60;
// Masks an id down to the 60 bits below the tag, so that a large id cannot turn one kind of source
// into another.
constexpr std::uint64_t kLowBits = (1ull << 60) - 1;
// Triggers are axes in SDL, so they get codes of their own that fit a pad holder's low eight bits
// and lie well above SDL's button numbers.
constexpr int kLeftTriggerCode = 254;
constexpr int kRightTriggerCode = 255;
// More ops than this in one input step means handlers keep queueing each other.
constexpr std::size_t kMaxOpsPerStep = 100000;
// A cancelled press is released far off screen so that it never counts as a click.
const glm::vec2 kOffScreen{-1e9f, -1e9f};

const char* kHorizontal = "Horizontal";
const char* kVertical = "Vertical";
const char* kLookX = "Mouse X2";
const char* kLookY = "Mouse Y2";

// Packs the pad's instance id above an eight-bit button code: pad 2 with button 3 gives 2 * 256 +
// 3 = 515 under the pad tag. Two pads pressing the same button are thus separate holders.
std::uint64_t padHolder(SDL_JoystickID pad, int button) {
    return kPadHolder | ((std::uint64_t(std::uint32_t(pad)) << 8) & kLowBits) | std::uint64_t(button & 0xff);
}

bool finished(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

// Both service references are kept for the whole life of this object, so the UI and event services
// must outlive it.
Input::Input(World& world) : ui_(world.service<UiService>()), events_(world.service<EventSystem>()) {
    for (const KeyBinding& b : defaultKeyBindings()) bindKey(b.key, b.button);
    for (const PadBinding& b : defaultPadBindings()) bindPadButton(b.padButton, b.button);
}

// pads_ owns each controller opened in handlePadDevice; those still plugged in at the end are
// closed here.
Input::~Input() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// ---------------------------------------------------------------- reading

const Touch& Input::getTouch(int index) const {
    // Static, so that the returned reference stays valid after the call. A reference into
    // touches_, by contrast, lasts only until the next input step adds or erases touches.
    static const Touch none;
    if (index < 0 || index >= touchCount()) {
        logError("input: touch index ", index, " is outside the ", touchCount(),
                 " current touches; a cancelled touch is read instead");
        return none;
    }
    return touches_[std::size_t(index)].touch;
}

// Compares the sources by size and keeps the sign: keyboard -1 against pad 0.4 reads -1. On a tie
// the earlier AxisSource wins, so keyboard -1 beats pad 1. The frame's movement is added
// afterwards without a clamp, so the result can leave -1..1.
float Input::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0.f;
    float strongest = 0.f;
    for (float v : it->second.held)
        if (std::abs(v) > std::abs(strongest)) strongest = v;
    return strongest + it->second.frameDelta;
}

// ---------------------------------------------------------------- writing

void Input::setAxis(const std::string& name, float value, AxisSource source) {
    // Checked before the clamp, because std::clamp would let a NaN through. Infinity also becomes
    // 0 here rather than full deflection.
    if (!std::isfinite(value)) {
        logWarning("input: axis '", name, "' was given a value that is not a number; it reads 0");
        value = 0.f;
    }
    Op op{OpKind::AxisHeld, 0, name, {std::clamp(value, -1.f, 1.f), 0.f}, int(source)};
    queue(std::move(op));
}

// Unlike a held value, a delta is not clamped: a 20 pixel mouse move at sensitivity 0.1 has to
// arrive as 2. One NaN would spoil the sum for the whole frame, hence the early return.
void Input::addAxisDelta(const std::string& name, float delta) {
    if (!std::isfinite(delta)) {
        logWarning("input: axis '", name, "' was moved by a value that is not a number; the move is ignored");
        return;
    }
    queue({OpKind::AxisDelta, 0, name, {delta, 0.f}});
}

void Input::pressButton(const std::string& name, std::uint64_t holder) {
    queue({OpKind::ButtonDown, holder, name});
}

void Input::releaseButton(const std::string& name, std::uint64_t holder) {
    queue({OpKind::ButtonUp, holder, name});
}

void Input::beginTouch(int fingerId, const glm::vec2& screenPoint) {
    if (fingerId < 0) {
        logWarning("input: touch finger id ", fingerId, " is negative; the touch is ignored");
        return;
    }
    queue({OpKind::TouchBegin, kDirectTouch | std::uint32_t(fingerId), {}, screenPoint});
}

// A finger that is not down needs no check here: applyTouch finds no touch for the source and
// drops the op. The same goes for endTouch and cancelTouch.
void Input::moveTouch(int fingerId, const glm::vec2& screenPoint) {
    queue({OpKind::TouchMove, kDirectTouch | std::uint32_t(fingerId), {}, screenPoint});
}

void Input::endTouch(int fingerId, const glm::vec2& screenPoint) {
    queue({OpKind::TouchEnd, kDirectTouch | std::uint32_t(fingerId), {}, screenPoint});
}

void Input::cancelTouch(int fingerId) { queue({OpKind::TouchCancel, kDirectTouch | std::uint32_t(fingerId)}); }

void Input::releaseAll() {
    // The mouse flags change at once, not in the input step. A later left-button up then matches
    // mouseLeft_ and is ignored, so the cancelled touch gets no second end.
    mouseLeft_ = mouseRight_ = false;
    queue({OpKind::ReleaseAll});
}

// Adds to the multimap and never replaces: a key bound to a second name presses both.
void Input::bindKey(SDL_Scancode key, const std::string& button) { keyBindings_.emplace(int(key), button); }

// The maps are keyed by code, not by name, so this walks through both of them.
bool Input::isBound(std::string_view button) const {
    for (const auto* bindings : {&keyBindings_, &padBindings_})
        for (const auto& [code, name] : *bindings)
            if (name == button) return true;
    return false;
}

void Input::bindPadButton(SDL_GameControllerButton padButton, const std::string& button) {
    padBindings_.emplace(int(padButton), button);
}

// ---------------------------------------------------------------- the input step

Input::Channel Input::channelOf(OpKind kind) {
    switch (kind) {
    case OpKind::TouchBegin:
    case OpKind::TouchMove:
    case OpKind::TouchEnd:
    case OpKind::TouchCancel: return Channel::Touch;
    case OpKind::KeyDown:
    case OpKind::KeyUp: return Channel::Key;
    case OpKind::ButtonDown:
    case OpKind::ButtonUp: return Channel::Button;
    default: return Channel::None;
    }
}

// For buttons the name counts too, because one holder may press several names, such as a pad
// button bound twice; a wait on one name must not hold back the other.
bool Input::sameChannel(const Op& a, const Op& b) {
    const Channel channel = channelOf(a.kind);
    return channel != Channel::None && channel == channelOf(b.kind) && a.source == b.source &&
           (channel != Channel::Button || a.name == b.name);
}

// Must run once per frame, before anything reads input. Ops put off by the last step come first,
// then the newly queued ones, so the order of arrival holds across frames.
void Input::input(World&) {
    startFrame();
    // The lists keep their storage from frame to frame: a frame of input takes nothing from the heap.
    pending_.swap(nextFrame_);
    // pending_ was emptied at the end of the last step, so the swap has also left nextFrame_ empty
    // for this step's waiting ops.
    pending_.insert(pending_.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    // Once one change of a touch, key or button waits for the next frame, the later ones
    // of the same thing wait too, so their order holds.
    waiting_.clear();
    // Goes by index and reads the size anew each time, because the loop body appends to pending_.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        if (i == kMaxOpsPerStep) {
            logError("input: more than ", kMaxOpsPerStep, " input changes in one frame (controls keep pressing "
                     "each other); the remaining ", pending_.size() - i, " are dropped");
            queue_.clear();
            break;
        }
        // Handlers queue their changes in queue_, so the op stays in place while it is applied.
        const Op& op = pending_[i];
        const bool ordered = channelOf(op.kind) != Channel::None;
        // Indices rather than pointers are kept in waiting_, since pending_ may move its storage
        // as it grows.
        const bool behind = ordered && std::any_of(waiting_.begin(), waiting_.end(), [&](std::size_t w) {
            return sameChannel(pending_[w], op);
        });
        // Key E going down, up and down in one frame: the first down is applied, the up waits, and
        // the second down waits behind it. The next frame applies the up, and the frame after that
        // the second down. Only the first waiting op of a channel is noted; that is enough to hold
        // back the rest.
        if (behind || !apply(op)) {
            nextFrame_.push_back(op);
            if (ordered && !behind) waiting_.push_back(i);
        }
        // Changes the controls made while hearing this one come right after it.
        pending_.insert(pending_.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
        // The ops were moved from, but their emptied shells are still in the list and would be
        // applied again. After the insert above, op may dangle and must not be used.
        queue_.clear();
    }
    pending_.clear();
    // Runs after the ops, so the axes match the keys as this step leaves them.
    updateKeyboardAxes();
}

void Input::startFrame() {
    // Ended and cancelled touches have been readable for one frame and go now. This has to come
    // before the phases are reset, or they would turn Stationary and stay for good.
    std::erase_if(touches_, [](const ActiveTouch& t) { return finished(t.touch); });
    for (ActiveTouch& t : touches_) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {0.f, 0.f};
    }
    buttons_.beginFrame();
    keys_.beginFrame();
    // Only the movement is cleared; held values last until their source writes again.
    for (auto& [name, axis] : axes_) axis.frameDelta = 0.f;
}

bool Input::apply(const Op& op) {
    switch (op.kind) {
    case OpKind::TouchBegin:
    case OpKind::TouchMove:
    case OpKind::TouchEnd:
    case OpKind::TouchCancel: return applyTouch(op);
    case OpKind::KeyDown: {
        const int key = int(op.source);
        // A second down for a held key is used up without a new press.
        if (keys_.held(key)) return true;
        // The key was released in this frame; pressing it now would blur the two edges, so the
        // down waits.
        if (keys_.up(key)) return false;
        keys_.press(key, 0);
        auto [from, to] = keyBindings_.equal_range(key);
        for (auto it = from; it != to; ++it) buttons_.press(it->second, kKeyHolder | op.source);
        return true;
    }
    case OpKind::KeyUp: {
        const int key = int(op.source);
        // The key went down in this frame, so its release waits and readers get one full frame of
        // the press.
        if (keys_.down(key)) return false;
        keys_.release(key, 0);
        auto [from, to] = keyBindings_.equal_range(key);
        for (auto it = from; it != to; ++it) buttons_.release(it->second, kKeyHolder | op.source);
        return true;
    }
    case OpKind::ButtonDown:
        // Asks about the name, not the holder: if another holder's release ended the button in
        // this frame, this press waits as well.
        if (buttons_.up(op.name)) return false;
        buttons_.press(op.name, op.source);
        return true;
    case OpKind::ButtonUp:
        if (buttons_.down(op.name)) return false;
        buttons_.release(op.name, op.source);
        return true;
    case OpKind::AxisHeld: axes_[op.name].held[op.axisSource] = op.point.x; return true;
    case OpKind::AxisDelta: axes_[op.name].frameDelta += op.point.x; return true;
    case OpKind::ReleaseHolder: buttons_.releaseHolder(op.source); return true;
    // Cancels at once, even a touch that began in this frame. Handlers of pointerUp can only queue
    // ops, so touches_ keeps its size during the loop. On-screen axis values are left alone.
    case OpKind::ReleaseAll: {
        for (ActiveTouch& t : touches_) {
            if (finished(t.touch)) continue;
            t.touch.phase = TouchPhase::Canceled;
            events_.pointerUp(t.touch.fingerId, kOffScreen);
        }
        keys_.releaseAll();
        buttons_.releaseAll();
        for (auto& [name, axis] : axes_)
            axis.held[int(AxisSource::Keyboard)] = axis.held[int(AxisSource::Gamepad)] = 0.f;
        // Forgetting the triggers lets one that is still pulled press its button again at its next
        // motion event.
        for (auto& [pad, held] : triggerHeld_) held = {false, false};
        return true;
    }
    }
    return true;
}

bool Input::applyTouch(const Op& op) {
    ActiveTouch* active = findTouch(op.source);
    switch (op.kind) {
    // A source still in touches_ makes the new touch wait. If the old one is at Began, it keeps
    // this frame, is ended in the next, and the new one starts in the frame after that.
    case OpKind::TouchBegin: {
        if (active) {
            // The same finger again: the old touch first shows its end for a frame.
            if (!finished(active->touch) && active->touch.phase != TouchPhase::Began) {
                active->touch.phase = TouchPhase::Ended;
                events_.pointerUp(active->touch.fingerId, active->touch.position);
            }
            return false;
        }
        int id = freeFingerId();
        if ((op.source & ~kLowBits) == kDirectTouch) {
            id = int(op.source & 0xffffffffu);
            // Mouse and SDL fingers take any free id, but a direct touch insists on its own, which
            // one of them may hold. Returning true drops the op instead of retrying it each frame.
            const bool taken = std::any_of(touches_.begin(), touches_.end(),
                                           [&](const ActiveTouch& t) { return t.touch.fingerId == id; });
            if (taken) {
                logWarning("input: a touch with finger id ", id, " is already down; the new one is ignored");
                return true;
            }
        }
        touches_.push_back({op.source, Touch{id, op.point, {0.f, 0.f}, TouchPhase::Began}});
        events_.pointerDown(id, op.point);
        return true;
    }
    case OpKind::TouchMove: {
        if (!active || finished(active->touch)) return true;
        Touch& t = active->touch;
        // Adds up all moves of the frame: from (10, 10) to (13, 10) and on to (15, 12) gives a
        // delta of (5, 2).
        t.deltaPosition += op.point - t.position;
        t.position = op.point;
        // A touch that moves in its first frame still reads Began, so readers do not miss its
        // start.
        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
        events_.pointerMove(t.fingerId, op.point);
        return true;
    }
    case OpKind::TouchEnd:
    case OpKind::TouchCancel: {
        if (!active || finished(active->touch)) return true;
        // A tap shorter than a frame: the end waits, so Began is seen in one frame and Ended in
        // the next.
        if (active->touch.phase == TouchPhase::Began) return false;
        Touch& t = active->touch;
        if (op.kind == OpKind::TouchEnd) {
            t.deltaPosition += op.point - t.position;
            t.position = op.point;
            t.phase = TouchPhase::Ended;
            events_.pointerUp(t.fingerId, op.point);
        } else {
            t.phase = TouchPhase::Canceled;
            events_.pointerUp(t.fingerId, kOffScreen);
        }
        return true;
    }
    default: return true;
    }
}

void Input::updateKeyboardAxes() {
    // Opposite keys cancel out: A and D together give 1 - 1 = 0. Both axes are rewritten at every
    // step, so a Keyboard value set through setAxis for them does not last past it.
    auto either = [&](SDL_Scancode a, SDL_Scancode b) { return keys_.held(int(a)) || keys_.held(int(b)) ? 1.f : 0.f; };
    axes_[kHorizontal].held[int(AxisSource::Keyboard)] =
        either(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT) - either(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
    axes_[kVertical].held[int(AxisSource::Keyboard)] =
        either(SDL_SCANCODE_W, SDL_SCANCODE_UP) - either(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
}

// Also finds touches that have ended but are not yet erased. The pointer is good only until
// touches_ gains or loses an element.
Input::ActiveTouch* Input::findTouch(std::uint64_t source) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const ActiveTouch& t) { return t.source == source; });
    return it == touches_.end() ? nullptr : &*it;
}

// Returns the lowest id not in use: with 0 and 2 down it gives 1. Ended touches keep their id
// until startFrame erases them.
int Input::freeFingerId() const {
    for (int id = 0;; ++id)
        if (std::none_of(touches_.begin(), touches_.end(), [&](const ActiveTouch& t) { return t.touch.fingerId == id; }))
            return id;
}

// Drops the touches without a pointerUp to the event system. Controllers stay open until the
// destructor.
void Input::shutdown(World&) {
    queue_.clear();
    nextFrame_.clear();
    touches_.clear();
}

// ---------------------------------------------------------------- SDL devices

glm::vec2 Input::screenSize() const { return ui_.screenSize(); }

// Window y runs down from the top, screen y up from the bottom: in a screen 600 high, window y 100
// becomes 500.
glm::vec2 Input::toScreen(float windowX, float windowY) const { return {windowX, screenSize().y - windowY}; }

void Input::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (!event.key.repeat) handleKey(event.key, true);
        break;
    case SDL_KEYUP: handleKey(event.key, false); break;
    case SDL_MOUSEBUTTONDOWN: handleMouseButton(event.button, true); break;
    case SDL_MOUSEBUTTONUP: handleMouseButton(event.button, false); break;
    case SDL_MOUSEMOTION: handleMouseMotion(event.motion); break;
    case SDL_FINGERDOWN: handleFinger(event.tfinger, OpKind::TouchBegin); break;
    case SDL_FINGERMOTION: handleFinger(event.tfinger, OpKind::TouchMove); break;
    case SDL_FINGERUP: handleFinger(event.tfinger, OpKind::TouchEnd); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        // Names are looked up when the event arrives, whereas a key's names are looked up when its
        // op is applied.
        auto [from, to] = padBindings_.equal_range(int(event.cbutton.button));
        for (auto it = from; it != to; ++it)
            queue({down ? OpKind::ButtonDown : OpKind::ButtonUp, padHolder(event.cbutton.which, event.cbutton.button),
                   it->second});
        break;
    }
    case SDL_CONTROLLERAXISMOTION: handlePadAxis(event.caxis); break;
    case SDL_CONTROLLERDEVICEADDED: handlePadDevice(event.cdevice, true); break;
    case SDL_CONTROLLERDEVICEREMOVED: handlePadDevice(event.cdevice, false); break;
    case SDL_WINDOWEVENT:
        // The key-up events of a window without focus go elsewhere, so whatever is held would
        // otherwise stay held.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_LEAVE)
            events_.pointerLeave();
        break;
    default: break;
    }
}

void Input::handleKey(const SDL_KeyboardEvent& key, bool down) {
    // Scancodes name physical positions, so W, A, S and D keep their places on any keyboard
    // layout.
    queue({down ? OpKind::KeyDown : OpKind::KeyUp, std::uint64_t(key.keysym.scancode)});
}

void Input::handleMouseButton(const SDL_MouseButtonEvent& button, bool down) {
    // Touch screens also report their fingers as a mouse; the finger events already count.
    if (button.which == SDL_TOUCH_MOUSEID) return;
    if (button.button == SDL_BUTTON_RIGHT) mouseRight_ = down;
    // Repeated states are dropped, as is an up after releaseAll. The flag changes right here so
    // that motion events later in the same batch already count as drags.
    if (button.button != SDL_BUTTON_LEFT || down == mouseLeft_) return;
    mouseLeft_ = down;
    const glm::vec2 at = toScreen(float(button.x), float(button.y));
    queue({down ? OpKind::TouchBegin : OpKind::TouchEnd, kMouseTouch, {}, at});
    // While held, the mouse is a touch rather than a hovering pointer.
    if (down) events_.pointerLeave();
    else events_.pointerHover(at);
}

void Input::handleMouseMotion(const SDL_MouseMotionEvent& motion) {
    if (motion.which == SDL_TOUCH_MOUSEID) return;
    const glm::vec2 at = toScreen(float(motion.x), float(motion.y));
    if (mouseLeft_) queue({OpKind::TouchMove, kMouseTouch, {}, at});
    else events_.pointerHover(at);
    if (mouseRight_ || mouseCaptured_) {
        // Window y grows downwards; looking up is positive.
        addAxisDelta(kLookX, float(motion.xrel) * mouseSensitivity);
        addAxisDelta(kLookY, -float(motion.yrel) * mouseSensitivity);
    }
}

void Input::handleFinger(const SDL_TouchFingerEvent& finger, OpKind kind) {
    // Mixes the device id into the finger id, since two touch devices may use the same finger ids.
    const std::uint64_t source =
        kFingerTouch | ((std::uint64_t(finger.touchId) * 1000003u + std::uint64_t(finger.fingerId)) & kLowBits);
    const glm::vec2 size = screenSize();
    // Finger positions are fractions of the window, y down.
    queue({kind, source, {}, {finger.x * size.x, (1.f - finger.y) * size.y}});
}

// With a zone of 0.15, a deflection of 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, so the value grows
// from 0 at the zone's edge instead of jumping. A raw -32768 falls just below -1, hence the first
// clamp; capping the zone at 0.99 keeps the divisor above 0.
float Input::deadZoned(std::int16_t raw) const {
    const float v = std::clamp(float(raw) / 32767.f, -1.f, 1.f);
    const float zone = std::clamp(stickDeadZone, 0.f, 0.99f);
    if (std::abs(v) < zone) return 0.f;
    return std::copysign((std::abs(v) - zone) / (1.f - zone), v);
}

void Input::handlePadAxis(const SDL_ControllerAxisEvent& axis) {
    const float v = deadZoned(axis.value);
    // Stick y grows downwards; up is positive.
    switch (axis.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: setAxis(kHorizontal, v, AxisSource::Gamepad); break;
    case SDL_CONTROLLER_AXIS_LEFTY: setAxis(kVertical, -v, AxisSource::Gamepad); break;
    case SDL_CONTROLLER_AXIS_RIGHTX: setAxis(kLookX, v, AxisSource::Gamepad); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: setAxis(kLookY, -v, AxisSource::Gamepad); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
        const bool right = axis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        // Reads the raw value without the stick dead zone: 16383 is not yet a press, 16384 is.
        const bool pressed = float(axis.value) / 32767.f > kTriggerPressThreshold;
        bool& held = triggerHeld_[axis.which][right ? 1 : 0];
        // A trigger sends many motion events during one pull; only crossing the threshold queues
        // an op.
        if (pressed == held) break;
        held = pressed;
        queue({pressed ? OpKind::ButtonDown : OpKind::ButtonUp,
               padHolder(axis.which, right ? kRightTriggerCode : kLeftTriggerCode),
               right ? kRightTriggerButton : kLeftTriggerButton});
        break;
    }
    default: break;
    }
}

void Input::handlePadDevice(const SDL_ControllerDeviceEvent& device, bool added) {
    if (added) {
        // When a pad is added, SDL's which is a device index; on removal it is the instance id.
        // pads_ and the holders use the instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(device.which);
        if (!pad) {
            logWarning("input: game controller ", device.which, " could not be opened (", SDL_GetError(),
                       "); it is ignored");
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
            // SDL counts the opens of a controller, so this close only undoes the one just made
            // and pads_ keeps its own.
            SDL_GameControllerClose(pad);
            return;
        }
        pads_[id] = pad;
        logInfo("input: game controller '", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed",
                "' connected");
        return;
    }
    // A pad pulled out mid-press must not leave its buttons or sticks held.
    const SDL_JoystickID id = device.which;
    if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
    }
    // Released by holder rather than by name, so it need not know which names were down; a bound
    // button that was not pressed is covered too.
    for (const auto& [code, name] : padBindings_) queue({OpKind::ReleaseHolder, padHolder(id, code)});
    queue({OpKind::ReleaseHolder, padHolder(id, kLeftTriggerCode)});
    queue({OpKind::ReleaseHolder, padHolder(id, kRightTriggerCode)});
    triggerHeld_.erase(id);
    // Held axis values last until written again, and an unplugged pad sends no final motion event.
    for (const char* axis : {kHorizontal, kVertical, kLookX, kLookY}) setAxis(axis, 0.f, AxisSource::Gamepad);
}

}  // namespace platform
