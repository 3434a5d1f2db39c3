/*
 * Works through a route one step at a time. Each frame beginFrame hands the current step to its
 * verb's handler, which answers Running, Done or Failed; Done moves on to the next step, and a
 * handler that keeps running leaves its reason in waiting_ for the timeout message. Handlers keep
 * their place between frames in phase_ and quarry_, which begin() resets for each new step. What
 * the driver holds down is noted in holdsButton_, touching_ and walking_, so that finish(),
 * through which both passing and failing go, can release it before asking the application to quit.
 */
#include "autoplay/AutoplayDriver.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/ButtonShortcut.h"
#include "platform/input/Input.h"
#include "platform/input/InputButton.h"
#include "platform/packages/character/EnemyStatus.h"
#include "platform/packages/character/Firearm.h"
#include "platform/packages/character/Shooter.h"
#include "platform/physics/PhysicsService.h"
#include "platform/store/StoredPreferences.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiQuery.h"

namespace gloam {

using namespace platform;

namespace {

// Well clear of the mouse's and real fingers' low numbers, so someone watching a windowed run
// can click without confusing the driver's taps.
constexpr int kTapFinger = 7;
// Button holders share a 64-bit space with touch sources; the driver takes a band of its own.
constexpr std::uint64_t kButtonHolder = (5ull << 60) | 1u;
constexpr float kFaceTolerance = 3.f;   // degrees
constexpr float kFireTolerance = 6.f;   // degrees off the aim point at which the trigger is held
constexpr float kEyeHeight = 1.6f;      // metres above the player's feet

std::string describePoint(const glm::vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

// A null `g` is within nothing, so a raycast's object can be passed unchecked; `ancestor` must not
// be null.
bool within(const GameObject* g, const GameObject* ancestor) {
    return g && g->transform()->isChildOf(ancestor->transform());
}

}  // namespace

// World and timeline are kept by reference and must outlive the driver. Unlocked levels are stored
// under their number as text: level 3 becomes key "3" with value 1.
AutoplayDriver::AutoplayDriver(World& world, Route route, PlayTimeline& timeline)
    : world_(world), route_(std::move(route)), timeline_(timeline), pilot_(world) {
    // Before the first frame, so the level select shows them open.
    for (int level : route_.unlocked) StoredPreferences::shared().setInt(std::to_string(level), 1);
}

double AutoplayDriver::now() const { return world_.time().unscaledTime(); }

std::string AutoplayDriver::resultLine() const {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", finishedAt_);
    switch (status_) {
    case Status::Passed: return "autoplay: " + route_.name + " passed in " + time + " s";
    case Status::Failed: {
        // failedStep_ counts from 1, hence the minus one. A route without steps fails at step 1
        // with no verb to name, which the range check turns into "?".
        const char* verb = failedStep_ >= 1 && failedStep_ <= int(route_.steps.size())
                               ? routeVerbName(route_.steps[std::size_t(failedStep_ - 1)].verb)
                               : "?";
        return "autoplay: " + route_.name + " failed at step " + std::to_string(failedStep_) + " (" + verb +
               "): " + failure_;
    }
    case Status::Running: break;
    }
    return "autoplay: " + route_.name + " is still running";
}

void AutoplayDriver::beginFrame(World&) {
    if (finished()) return;
    // The cap is measured on the whole run's clock, not the step's, and is checked before any step
    // runs. The default of -1 switches it off.
    if (cap_ > 0.0 && now() > cap_) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", cap_);
        abort(std::string("the run reached its cap of ") + seconds + " s of game time");
        return;
    }
    // The first step's clock starts on the first frame rather than at construction, so loading
    // time before it does not eat into the step's timeout.
    if (!started_) {
        started_ = true;
        if (route_.steps.empty()) {
            fail("the route has no steps");
            return;
        }
        begin();
    }
    // Steps that need no frame of their own (expect, a wait of 0) run on in the same frame.
    while (!finished()) {
        const RouteStep& step = route_.steps[index_];
        Progress p = run(step);
        // A wait and a press last as long as the route says, whatever their timeout.
        const bool timed = step.verb != RouteVerb::Wait && step.verb != RouteVerb::Press;
        // The step has already run this frame, so one that completes late still passes. With a
        // timeout of 10 begun at 5.0, a step still running at exactly 15.0 goes on; the first
        // frame past that fails it.
        if (p == Progress::Running && timed && now() - stepStart_ > step.timeout) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%g", step.timeout);
            p = fail(std::string("timed out after ") + seconds + " s" + (waiting_.empty() ? "" : ": " + waiting_));
        }
        // Running waits for the next frame; after Failed, fail() has already ended the run.
        if (p != Progress::Done) return;
        // The note must be recorded before the index moves on, and only for a completed step.
        if (!step.note.empty()) timeline_.record(now(), step.note);
        if (++index_ == route_.steps.size()) {
            finish(Status::Passed);
            return;
        }
        begin();
    }
}

void AutoplayDriver::begin() {
    stepStart_ = now();
    phase_ = 0;
    waiting_.clear();
    quarry_ = nullptr;
    pilot_.newGoal();
}

AutoplayDriver::Progress AutoplayDriver::run(const RouteStep& step) {
    switch (step.verb) {
    case RouteVerb::Tap: return tap(step);
    case RouteVerb::Press: return press(step);
    case RouteVerb::Goto: return go(step);
    case RouteVerb::Face: return face(step);
    // The tiny allowance absorbs rounding in the clock difference, so a wait of 0.5 s does not
    // cost an extra frame when the subtraction lands a hair below it. A wait of 0 is done at once.
    case RouteVerb::Wait: return now() - stepStart_ + 1e-9 >= step.seconds ? Progress::Done : Progress::Running;
    case RouteVerb::Until:
        if (activeObject(step.target)) return Progress::Done;
        waiting_ = "'" + step.target + "' never became active";
        return Progress::Running;
    // Unlike Until, this decides on the first look and never waits; the message tells an inactive
    // object from a missing one.
    case RouteVerb::Expect:
        if (activeObject(step.target)) return Progress::Done;
        return fail(UiQuery(world_).findObject(step.target) ? "'" + step.target + "' is not active"
                                                            : "there is no object named '" + step.target + "'");
    case RouteVerb::Fire: return fire(step);
    }
    return Progress::Done;
}

GameObject* AutoplayDriver::activeObject(const std::string& name) const {
    GameObject* g = UiQuery(world_).findObject(name);
    return g && g->activeInHierarchy() ? g : nullptr;
}

// A tap takes at least three frames: touch down in frame 10, lifted in 11, done in 12. Everything
// before the touch is a check that is repeated each frame until it holds or the step times out.
AutoplayDriver::Progress AutoplayDriver::tap(const RouteStep& step) {
    Input& input = world_.service<Input>();
    // The release comes before any look at the target, because the press itself may have hidden or
    // removed it. It uses the stored position for the same reason.
    if (phase_ == 1) {
        input.endTouch(kTapFinger, {touchX_, touchY_});
        touching_ = false;
        phase_ = 2;
        return Progress::Running;
    }
    if (phase_ == 2) return Progress::Done;  // the release reached the interface last frame

    GameObject* g = activeObject(step.target);
    if (!g) {
        waiting_ = UiQuery(world_).findObject(step.target) ? "'" + step.target + "' never became active"
                                                           : "there is no object named '" + step.target + "'";
        return Progress::Running;
    }
    const RectTransform* area = g->getComponent<RectTransform>();
    const Canvas* canvas = area ? area->canvas() : nullptr;
    if (!canvas) {
        waiting_ = "'" + step.target + "' is not an interface object on a canvas";
        return Progress::Running;
    }
    // An object without a Selectable is not refused; only a widget that is present and not
    // interactable holds the tap back.
    if (const Selectable* widget = g->getComponent<Selectable>(); widget && !widget->isInteractable()) {
        waiting_ = "'" + step.target + "' never became interactable";
        return Progress::Running;
    }
    const glm::vec2 centre = canvas->canvasToScreen(area->rect().center());
    // A person waits for what covers the button (a fading panel, the loading screen) to go.
    const Graphic* top = world_.service<EventSystem>().raycast(centre);
    // The topmost graphic may be a child of the target, such as a button's label, so anything in
    // the target's hierarchy counts as a hit.
    if (!top || !within(top->gameObject(), g)) {
        waiting_ = "a tap on '" + step.target + "' would reach " +
                   (top ? "'" + top->gameObject()->name() + "'" : std::string("nothing")) + " instead";
        return Progress::Running;
    }
    touchX_ = centre.x;
    touchY_ = centre.y;
    input.beginTouch(kTapFinger, centre);
    // Lets letGo() lift the finger if the run ends before the next frame, for example at the time
    // cap.
    touching_ = true;
    phase_ = 1;
    return Progress::Running;
}

// The searches include inactive objects, so a button on a panel that is currently switched off
// counts as declared.
bool AutoplayDriver::buttonDeclared(const std::string& name) const {
    if (world_.service<Input>().isBound(name)) return true;
    for (const InputButton* b : world_.findObjectsOfType<InputButton>(true))
        if (b->buttonName == name) return true;
    for (const ButtonShortcut* b : world_.findObjectsOfType<ButtonShortcut>(true))
        if (b->buttonName == name) return true;
    return false;
}

// The name is checked once, before pressing, so a misspelt button fails immediately. The first
// call falls through to the duration check, so a hold of 0 presses and releases within one call.
AutoplayDriver::Progress AutoplayDriver::press(const RouteStep& step) {
    Input& input = world_.service<Input>();
    if (phase_ == 0) {
        if (!buttonDeclared(step.target))
            return fail("no button '" + step.target + "': no on-screen button or shortcut of the loaded scenes "
                        "names it and no key or pad button is bound to it");
        input.pressButton(step.target, kButtonHolder);
        holdsButton_ = true;
        heldButton_ = step.target;
        phase_ = 1;
    }
    if (now() - stepStart_ + 1e-9 < step.hold) return Progress::Running;
    input.releaseButton(step.target, kButtonHolder);
    holdsButton_ = false;
    return Progress::Done;
}

AutoplayDriver::Progress AutoplayDriver::go(const RouteStep& step) {
    const GameObject* player = pilot_.player();
    if (!player) {
        waiting_ = "no active player (object tagged \"Player\") came up";
        return Progress::Running;
    }
    const glm::vec3 at = player->transform()->position();
    // Height is left out, so the route's point need not match the level of the player's feet.
    const float left = horizontalDistance(step.point, at);
    if (left <= step.within) {
        pilot_.stop();
        walking_ = false;
        return Progress::Done;
    }
    pilot_.walkToward(step.point);
    walking_ = true;
    char text[96];
    std::snprintf(text, sizeof text, "stuck at %s, %.1f m from %s", describePoint(at).c_str(), left,
                  describePoint(step.point).c_str());
    // Rewritten on every walking frame, even when progress is good; it is only shown if the step
    // times out, and then gives the last position.
    waiting_ = text;
    return Progress::Running;
}

AutoplayDriver::Progress AutoplayDriver::face(const RouteStep& step) {
    if (!pilot_.player()) {
        waiting_ = "no active player (object tagged \"Player\") came up";
        return Progress::Running;
    }
    // Measured before turning, so the step completes on the frame after the turn that brought the
    // view within tolerance.
    const float error = pilot_.viewError(step.point);
    if (std::abs(error) <= kFaceTolerance) return Progress::Done;
    pilot_.turnToward(step.point);
    char text[96];
    std::snprintf(text, sizeof text, "the view stayed %.0f degrees off %s", error, describePoint(step.point).c_str());
    waiting_ = text;
    return Progress::Running;
}

// A reach of 0 or less means no limit. Otherwise the reach is the first distance to beat: with
// reach 10 and enemies at 12, 8 and 9 metres, 12 is rejected, 8 is taken and 9 no longer beats it.
Component* AutoplayDriver::nearestLivingEnemy(float reach) const {
    const GameObject* player = pilot_.player();
    if (!player) return nullptr;
    Component* best = nullptr;
    float bestDistance = reach > 0.f ? reach : std::numeric_limits<float>::max();
    for (const Enemy& e : Enemy::findAll(world_, false)) {
        if (e.status->isDown()) continue;
        const float d = glm::length(e.aimPoint() - player->transform()->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = e.brain;
        }
    }
    return best;
}

// Picks one enemy on the first call and stays on it until it is down, even if another comes
// nearer.
AutoplayDriver::Progress AutoplayDriver::fire(const RouteStep& step) {
    if (phase_ == 0) {
        quarry_ = nearestLivingEnemy(step.reach);
        phase_ = 1;
        // Nobody left to fight (within reach): there is nothing to bring down.
        if (!quarry_) return Progress::Done;
    }
    Component* brain = quarry_.get();
    // Rebuilt each frame, so a receiver that has been switched off drops out and the aim moves to
    // the next one. If the reference is empty, status stays null and the step ends as for a fallen
    // enemy.
    const Enemy enemy = brain ? Enemy::of(*brain, false) : Enemy{};
    if (!enemy.status || enemy.status->isDown()) {
        letGo();
        return Progress::Done;
    }
    const glm::vec3 aim = enemy.aimPoint();
    // The returned error is the one before this frame's turn, so the trigger is judged on the view
    // as it stands.
    const float error = pilot_.turnToward(aim);
    // A person pulls the trigger with the enemy in the sights and in plain view, and taps
    // reload (one frame's press) when the magazine runs dry.
    const GameObject* player = pilot_.player();
    const Shooter* shooter = player ? player->getComponent<Shooter>() : nullptr;
    const Firearm* gun = shooter ? shooter->rightWeapon() : nullptr;
    const bool empty = gun && gun->ammoCount == 0 && !gun->isReloading();
    const bool aimed = !enemy.receivers.empty() && std::abs(error) <= kFireTolerance && inPlainView(enemy, aim);
    // Reload alternates while the magazine is empty and no reload has begun: pressed one frame,
    // released the next, then pressed again. Asking for it also releases Fire.
    if (empty) hold(holdsButton_ && heldButton_ == "Reload" ? nullptr : "Reload");
    else hold(aimed ? "Fire" : nullptr);
    char health[32];
    std::snprintf(health, sizeof health, "%g", enemy.status->health());
    waiting_ = "'" + enemy.name() + "' is still up with health " + health +
               (enemy.receivers.empty() ? " and nothing on it a shot can hurt" : "");
    return Progress::Running;
}

// Returns Failed so that a handler can report and leave in one statement. index_ counts from 0, so
// index 2 is reported as step 3.
AutoplayDriver::Progress AutoplayDriver::fail(std::string why) {
    failure_ = std::move(why);
    failedStep_ = int(index_) + 1;
    finish(Status::Failed);
    return Progress::Failed;
}

void AutoplayDriver::abort(const std::string& why) {
    // The first result stands; a later abort cannot turn a passed run into a failed one.
    if (finished()) return;
    if (!route_.steps.empty() && index_ >= route_.steps.size()) index_ = route_.steps.size() - 1;
    fail(why);
}

void AutoplayDriver::finish(Status status) {
    status_ = status;
    finishedAt_ = now();
    letGo();
    world_.service<Application>().quit();
}

// Holds `button` (none: nothing) with the driver's holder, letting go of any other.
void AutoplayDriver::hold(const char* button) {
    Input& input = world_.service<Input>();
    // Release comes before press, so the driver holds at most one button. Asking for the button
    // already held changes nothing and keeps it down without a fresh press.
    if (holdsButton_ && (!button || heldButton_ != button)) {
        input.releaseButton(heldButton_, kButtonHolder);
        holdsButton_ = false;
    }
    if (button && !holdsButton_) {
        input.pressButton(button, kButtonHolder);
        holdsButton_ = true;
        heldButton_ = button;
    }
}

// Nothing but the enemy itself between the player's eyes and the aim point.
bool AutoplayDriver::inPlainView(const Enemy& enemy, const glm::vec3& aim) const {
    const GameObject* player = pilot_.player();
    auto* physics = world_.findService<PhysicsService>();
    // With no physics service nothing can be found in the way, so the view counts as clear.
    if (!player || !physics) return true;
    const glm::vec3 eye = player->transform()->position() + glm::vec3(0.f, kEyeHeight, 0.f);
    RaycastHit hit;
    if (!physics->linecast(eye, aim, hit)) return true;
    // The line starts at the player's head and may meet the player's own colliders, which do not
    // block the view.
    return within(hit.gameObject, enemy.object()) || within(hit.gameObject, player);
}

// Releases only what the flags say the driver holds and then clears them, so calling it again does
// nothing.
void AutoplayDriver::letGo() {
    Input& input = world_.service<Input>();
    if (holdsButton_) input.releaseButton(heldButton_, kButtonHolder);
    holdsButton_ = false;
    if (touching_) input.endTouch(kTapFinger, {touchX_, touchY_});
    touching_ = false;
    if (walking_) pilot_.stop();
    walking_ = false;
}

void AutoplayDriver::shutdown(World&) { quarry_ = nullptr; }

}  // namespace gloam
