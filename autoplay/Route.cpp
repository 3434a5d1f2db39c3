/*
 * Turns the JSON text of a route into a Route, or into one logged message and an empty result.
 * Route::load reads the bytes and hands them to Route::parse, which builds the JSON tree and lets
 * a Reader walk it: readTop checks the top-level keys, then calls readStep for each entry of
 * "steps". Every check that fails returns false straight up through both, so a half-filled Route
 * stays inside parse and is dropped there. Keys that are not known are refused rather than
 * skipped, which makes a misspelt option an error instead of a silent default.
 */
#include "autoplay/Route.h"

#include <array>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace gloam {

namespace {

using nlohmann::json;

// readStep finds verbs by walking this list, so a verb missing here is refused as "no verb" even
// if routeVerbName can spell it. The order also decides which of two verbs in one step is named
// first in the message.
constexpr std::array kVerbs{RouteVerb::Tap,  RouteVerb::Press, RouteVerb::Goto, RouteVerb::Face,
                            RouteVerb::Wait, RouteVerb::Until, RouteVerb::Fire, RouteVerb::Expect};

// Builds the messages of one file; the first problem ends the reading.
class Reader {
public:
    explicit Reader(const std::string& file) : file_(file) {}

    // Returns false in every case, so a check can log and leave in one statement with "return
    // fail(...)".
    bool fail(const std::string& what) {
        platform::logError("route ", file_, ": ", what, "; the route is not played");
        return false;
    }
    // `verb` is null as long as the step's verb has not been found; the message then carries the
    // number alone, "step 3: ..." instead of "step 3 (goto): ...".
    bool failStep(int number, const char* verb, const std::string& what) {
        std::ostringstream where;
        where << "step " << number;
        if (verb) where << " (" << verb << ")";
        return fail(where.str() + ": " + what);
    }

    // Fills `route` while it checks, so after a false return the route holds whatever was read
    // before the problem and must not be used. `doc` is const, and operator[] on a const json
    // needs the key to exist, which is why contains() comes first in each condition.
    bool readTop(const json& doc, Route& route) {
        if (!doc.is_object()) return fail("the file must hold one object with \"name\", \"start\" and \"steps\"");
        for (const auto& [key, value] : doc.items())
            if (key != "name" && key != "start" && key != "scene" && key != "unlocked" && key != "steps")
                return fail("unknown key \"" + key + "\" (known: name, start, scene, unlocked, steps)");
        if (!doc.contains("name") || !doc["name"].is_string() || doc["name"].get<std::string>().empty())
            return fail("\"name\" must be a text that is not empty");
        route.name = doc["name"].get<std::string>();
        // A missing "start" becomes a JSON null, which equals neither word and ends in the last
        // branch, where the message shows it as null.
        const json start = doc.value("start", json());
        if (start == "menu") {
            route.start = Route::Start::Menu;
        } else if (start == "scene") {
            route.start = Route::Start::Scene;
            if (!doc.contains("scene") || !doc["scene"].is_string() || doc["scene"].get<std::string>().empty())
                return fail("\"start\": \"scene\" needs \"scene\": the name of the scene to start in");
            route.scene = doc["scene"].get<std::string>();
        } else {
            return fail("\"start\" must be \"menu\" or \"scene\", not " + start.dump());
        }
        if (doc.contains("unlocked")) {
            const json& levels = doc["unlocked"];
            if (!levels.is_array()) return fail("\"unlocked\" must be a list of level build indices");
            for (const json& level : levels) {
                // The type test must come before get<int>(). A level written as 2.0 is refused,
                // because JSON with a decimal point is read as a floating number and not as an
                // integer.
                if (!level.is_number_integer() || level.get<int>() < 1)
                    return fail("\"unlocked\" must list build indices of levels (1 or more), not " + level.dump());
                route.unlocked.push_back(level.get<int>());
            }
        }
        if (!doc.contains("steps") || !doc["steps"].is_array() || doc["steps"].empty())
            return fail("\"steps\" must be a list of at least one step");
        int number = 0;
        for (const json& s : doc["steps"]) {
            RouteStep step;
            // Counted before the step is read, so the first step is 1 and a failure inside
            // readStep already names the right step.
            step.number = ++number;
            if (!readStep(s, step)) return false;
            route.steps.push_back(std::move(step));
        }
        return true;
    }

private:
    bool readStep(const json& s, RouteStep& step) {
        if (!s.is_object()) return failStep(step.number, nullptr, "a step must be an object with one verb key");
        const char* verb = nullptr;
        // Goes on after the first match in order to catch a second verb. With {"tap": "Play",
        // "wait": 1} it finds tap, then meets wait and reports that step (tap) has a second verb
        // "wait".
        for (RouteVerb v : kVerbs) {
            if (!s.contains(routeVerbName(v))) continue;
            if (verb)
                return failStep(step.number, verb,
                                std::string("has a second verb \"") + routeVerbName(v) + "\"; one verb per step");
            verb = routeVerbName(v);
            step.verb = v;
        }
        if (!verb) return failStep(step.number, nullptr, "no verb (tap, press, goto, face, wait, until, fire, expect)");
        // Options belong to their verbs: "hold" passes only with press and "within" only with goto
        // or fire, so a "hold" on a tap is an unknown key. "timeout" and "note" go with any verb.
        for (const auto& [key, value] : s.items()) {
            const bool known = key == verb || key == "timeout" || key == "note" ||
                               (key == "hold" && step.verb == RouteVerb::Press) ||
                               (key == "within" && (step.verb == RouteVerb::Goto || step.verb == RouteVerb::Fire));
            if (!known) return failStep(step.number, verb, "unknown key \"" + key + "\"");
        }
        if (s.contains("timeout")) {
            if (!positive(s["timeout"])) return failStep(step.number, verb, "\"timeout\" must be a number of seconds above 0");
            step.timeout = s["timeout"].get<float>();
        }
        if (s.contains("note")) {
            if (!s["note"].is_string()) return failStep(step.number, verb, "\"note\" must be a text");
            step.note = s["note"].get<std::string>();
        }
        // The key is known to exist, since `verb` was set only after contains() found it.
        const json& arg = s[verb];
        switch (step.verb) {
        case RouteVerb::Tap:
        case RouteVerb::Until:
        case RouteVerb::Expect:
        case RouteVerb::Press:
            if (!arg.is_string() || arg.get<std::string>().empty())
                return failStep(step.number, verb,
                                step.verb == RouteVerb::Press ? "needs the name of an input button"
                                                              : "needs the name of an object");
            step.target = arg.get<std::string>();
            if (step.verb == RouteVerb::Press && s.contains("hold")) {
                // Zero is allowed here, unlike "timeout" and "within", which go through
                // positive(). Without the key the step keeps kDefaultHold.
                if (!s["hold"].is_number() || s["hold"].get<float>() < 0.f)
                    return failStep(step.number, verb, "\"hold\" must be a number of seconds, 0 or more");
                step.hold = s["hold"].get<float>();
            }
            return true;
        case RouteVerb::Goto:
        case RouteVerb::Face:
            if (!arg.is_array() || arg.size() != 3 || !arg[0].is_number() || !arg[1].is_number() || !arg[2].is_number())
                return failStep(step.number, verb, "needs a point [x, y, z] of three numbers");
            step.point = {arg[0].get<float>(), arg[1].get<float>(), arg[2].get<float>()};
            if (step.verb == RouteVerb::Goto && s.contains("within")) {
                if (!positive(s["within"])) return failStep(step.number, verb, "\"within\" must be a distance above 0");
                step.within = s["within"].get<float>();
            }
            return true;
        case RouteVerb::Wait:
            if (!arg.is_number() || arg.get<float>() < 0.f)
                return failStep(step.number, verb, "needs a number of seconds, 0 or more");
            step.seconds = arg.get<float>();
            return true;
        case RouteVerb::Fire:
            // Comparing the JSON value directly covers wrong types too: a number or a list is
            // simply unequal to the text and is refused, with no separate type check.
            if (arg != "nearest") return failStep(step.number, verb, "the only target is \"nearest\", not " + arg.dump());
            step.target = "nearest";
            if (s.contains("within")) {
                if (!positive(s["within"])) return failStep(step.number, verb, "\"within\" must be a distance above 0");
                // The same key fills a different field than for goto: there it replaces `within`,
                // here it sets `reach`, whose 0 means any distance when the key is left out.
                step.reach = s["within"].get<float>();
            }
            return true;
        }
        return true;
    }

    static bool positive(const json& v) { return v.is_number() && v.get<float>() > 0.f; }

    // Held by reference, so the string given to the constructor must outlive the Reader; in parse
    // it is the caller's argument.
    const std::string& file_;
};

}  // namespace

std::optional<Route> Route::parse(std::string_view text, const std::string& file) {
    Reader reader(file);
    json doc;
    try {
        // Malformed text makes json::parse throw; the catch below turns that into the same kind of
        // logged failure as a bad step.
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        reader.fail(std::string("not valid JSON (") + e.what() + ")");
        return std::nullopt;
    }
    Route route;
    if (!reader.readTop(doc, route)) return std::nullopt;
    return route;
}

std::optional<Route> Route::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        platform::logError("route ", path, ": the file cannot be read; the route is not played");
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

}  // namespace gloam
