/*
 * Spells each verb as the lower-case key that the route reader looks up in a step and quotes in
 * its messages.
 */
#include "autoplay/RouteStep.h"

namespace gloam {

const char* routeVerbName(RouteVerb verb) {
    switch (verb) {
    case RouteVerb::Tap: return "tap";
    case RouteVerb::Press: return "press";
    case RouteVerb::Goto: return "goto";
    case RouteVerb::Face: return "face";
    case RouteVerb::Wait: return "wait";
    case RouteVerb::Until: return "until";
    case RouteVerb::Fire: return "fire";
    case RouteVerb::Expect: return "expect";
    }
    return "?";
}

}  // namespace gloam
