// Route files: a good one reads with its defaults, and every kind of mistake is refused with
// the file, the step and what is wrong.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/Route.h"
#include "platform/core/Log.h"

namespace {

using gloam::Route;
using gloam::RouteVerb;

// One route carries all eight verbs; press and fire come twice, once bare and once with an
// optional key, so the same parse shows both the default and the override. The checks below pick
// steps by their zero-based place in this list, so inserting or moving a step means renumbering
// them.
TEST(RouteTest, ReadsEveryVerbWithDefaultsAndOverrides) {
    const auto route = Route::parse(R"({ "name": "Walk", "start": "scene", "scene": "Level2", "unlocked": [3, 4], "steps": [
        { "tap": "Play", "note": "menu passed" },
        { "press": "Fire" },
        { "press": "Interact", "hold": 0.5 },
        { "goto": [1, 2, 3], "within": 0.3, "timeout": 45 },
        { "face": [4, 5, 6] },
        { "wait": 1.5 },
        { "until": "Door" },
        { "fire": "nearest" },
        { "expect": "Level Clear Panel" },
        { "fire": "nearest", "within": 12 } ] })",
                                    "Walk.json");
    // Stops the test here on a refused route, since every later line dereferences the result.
    ASSERT_TRUE(route);
    EXPECT_EQ(route->name, "Walk");
    EXPECT_EQ(route->start, Route::Start::Scene);
    EXPECT_EQ(route->scene, "Level2");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(route->unlocked, (std::vector<int>{3, 4}));
    // Must be fatal: the checks below index up to s[9], which would read past the end of a shorter
    // list.
    ASSERT_EQ(route->steps.size(), 10u);
    const auto& s = route->steps;
    EXPECT_EQ(s[0].verb, RouteVerb::Tap);
    EXPECT_EQ(s[0].target, "Play");
    EXPECT_EQ(s[0].note, "menu passed");
    // The tap step gives no "timeout", so 20 is the default; the goto step s[3] replaces it with
    // 45.
    EXPECT_FLOAT_EQ(s[0].timeout, 20.f);
    EXPECT_FLOAT_EQ(s[1].hold, 0.1f);
    EXPECT_FLOAT_EQ(s[2].hold, 0.5f);
    // Exact comparison works because small whole numbers have exact float values.
    EXPECT_EQ(s[3].point, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(s[3].within, 0.3f);
    EXPECT_FLOAT_EQ(s[3].timeout, 45.f);
    EXPECT_FLOAT_EQ(s[4].within, 0.7f);
    EXPECT_FLOAT_EQ(s[5].seconds, 1.5f);
    EXPECT_EQ(s[7].verb, RouteVerb::Fire);
    // For fire, "within" lands in reach rather than in the within field that goto fills. An absent
    // key reads as 0, meaning no limit, while a written 0 is refused in the cases of the next
    // test.
    EXPECT_FLOAT_EQ(s[7].reach, 0.f) << "any distance";
    EXPECT_FLOAT_EQ(s[9].reach, 12.f);
    EXPECT_EQ(s[8].verb, RouteVerb::Expect);
    // Steps are numbered from 1, as in the error messages: the expect step at index 8 is number 9.
    EXPECT_EQ(s[8].number, 9);
}

TEST(RouteTest, RefusesMistakesNamingFileStepAndProblem) {
    struct Case {
        const char* json;
        // Only a fragment of the logged text, so a case can pin the step and the problem without
        // spelling out the whole line.
        const char* message;
    };
    // Keys are judged per verb: "within" is accepted on goto and fire but unknown on tap. The
    // misspelt "step" case also lacks "steps", and the unknown key must still be reported.
    const Case cases[] = {
        {"{ \"name\": ", "route bad.json: not valid JSON"},
        {"[1, 2]", "one object"},
        {R"({ "start": "menu", "steps": [{"wait": 1}] })", "\"name\" must be a text"},
        {R"({ "name": "R", "start": "level", "steps": [{"wait": 1}] })", "\"start\" must be \"menu\" or \"scene\""},
        {R"({ "name": "R", "start": "scene", "steps": [{"wait": 1}] })", "needs \"scene\""},
        {R"({ "name": "R", "start": "menu", "unlocked": 3, "steps": [{"wait": 1}] })",
         "\"unlocked\" must be a list of level build indices"},
        {R"({ "name": "R", "start": "menu", "unlocked": [0], "steps": [{"wait": 1}] })",
         "\"unlocked\" must list build indices of levels (1 or more), not 0"},
        {R"({ "name": "R", "start": "menu", "steps": [] })", "at least one step"},
        {R"({ "name": "R", "start": "menu", "step": [] })", "unknown key \"step\""},
        {R"({ "name": "R", "start": "menu", "steps": [{"wait": 1}, 7] })", "step 2: a step must be an object"},
        {R"({ "name": "R", "start": "menu", "steps": [{"wait": 1}, {"note": "x"}] })", "step 2: no verb"},
        {R"({ "name": "R", "start": "menu", "steps": [{"tap": "A", "goto": [0, 0, 0]}] })",
         "step 1 (tap): has a second verb \"goto\""},
        {R"({ "name": "R", "start": "menu", "steps": [{"tap": "A", "within": 1}] })", "step 1 (tap): unknown key \"within\""},
        {R"({ "name": "R", "start": "menu", "steps": [{"tap": ""}] })", "step 1 (tap): needs the name of an object"},
        {R"({ "name": "R", "start": "menu", "steps": [{"press": 3}] })", "step 1 (press): needs the name of an input button"},
        {R"({ "name": "R", "start": "menu", "steps": [{"press": "Fire", "hold": -1}] })", "\"hold\" must be"},
        {R"({ "name": "R", "start": "menu", "steps": [{"goto": [0, 0]}] })", "step 1 (goto): needs a point [x, y, z]"},
        {R"({ "name": "R", "start": "menu", "steps": [{"face": [0, "a", 0]}] })", "step 1 (face): needs a point"},
        {R"({ "name": "R", "start": "menu", "steps": [{"goto": [0, 0, 0], "within": 0}] })", "\"within\" must be"},
        {R"({ "name": "R", "start": "menu", "steps": [{"wait": -0.5}] })", "step 1 (wait): needs a number of seconds"},
        {R"({ "name": "R", "start": "menu", "steps": [{"wait": 1}, {"until": "X", "timeout": 0}] })",
         "step 2 (until): \"timeout\" must be a number of seconds above 0"},
        {R"({ "name": "R", "start": "menu", "steps": [{"expect": "X", "note": 5}] })", "\"note\" must be a text"},
        {R"({ "name": "R", "start": "menu", "steps": [{"fire": "all"}] })", "step 1 (fire): the only target is \"nearest\""},
        {R"({ "name": "R", "start": "menu", "steps": [{"fire": "nearest", "within": 0}] })",
         "step 1 (fire): \"within\" must be a distance above 0"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged for an earlier one cannot satisfy the
        // next.
        platform::LogCapture log;
        // Non-fatal checks let the remaining cases run after a failure, and the streamed JSON
        // tells which one failed.
        EXPECT_FALSE(Route::parse(c.json, "bad.json")) << c.json;
        EXPECT_TRUE(log.contains(std::string("route bad.json: "), platform::LogLevel::Error)) << c.json;
        EXPECT_TRUE(log.contains(c.message, platform::LogLevel::Error)) << c.json << "\nwanted: " << c.message;
    }
}

TEST(RouteTest, AMissingFileIsNamed) {
    // Has to exist before the load, or the error would be logged with nothing capturing it.
    platform::LogCapture log;
    EXPECT_FALSE(Route::load("no/such/route.json"));
    EXPECT_TRUE(log.contains("route no/such/route.json: the file cannot be read", platform::LogLevel::Error));
}

}  // namespace
