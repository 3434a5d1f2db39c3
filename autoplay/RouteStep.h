#pragma once
// One step of an autoplay route: a verb with its argument, how long it may take and the note
// the timeline prints when it completes.

#include <string>

#include <glm/vec3.hpp>

namespace gloam {

enum class RouteVerb { Tap, Press, Goto, Face, Wait, Until, Fire, Expect };

// The verb as a route file spells it ("tap", "goto"...).
const char* routeVerbName(RouteVerb verb);

struct RouteStep {
    static constexpr float kDefaultTimeout = 20.f;
    static constexpr float kDefaultHold = 0.1f;
    static constexpr float kDefaultWithin = 0.7f;

    RouteVerb verb = RouteVerb::Wait;
    int number = 0;      // 1-based place in the route, as failures name it
    std::string target;  // object name (tap, until, expect), button (press), "nearest" (fire)
    glm::vec3 point{0.f};  // goto, face
    float seconds = 0.f;   // wait
    float hold = kDefaultHold;
    float within = kDefaultWithin;
    float reach = 0.f;  // fire: only enemies this close to the player count; 0: at any distance
    float timeout = kDefaultTimeout;
    std::string note;
};

}  // namespace gloam
