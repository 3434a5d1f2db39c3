// Named buttons and keys: held while pressed, down and up only in the frame they change.

#include <gtest/gtest.h>

#include "tests/platform/input/InputTestScene.h"

namespace {

using namespace platform;
using input_test::InputTestScene;

// Holds the three answers for one button so that a case can compare them in a single check. A
// stray down or up then fails the test even when the held state is right.
struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};

Edges edges(const Input& in, const char* name) {
    return {in.getButton(name), in.getButtonDown(name), in.getButtonUp(name)};
}

TEST(ButtonTest, DownAndUpHoldOnlyInTheFrameOfTheChange) {
    InputTestScene s;
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{false, false, false}));
    s.input.pressButton("Inventary");
    // A press is only queued by the call. The state that queries see changes in the world tick run
    // by frame(), so code asking earlier in the same frame still gets the old answer.
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{false, false, false})) << "nothing changes before the input step";
    s.frame();
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{true, true, false}));
    s.frame();
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{true, false, false}));
    s.input.releaseButton("Inventary");
    s.frame();
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{false, false, true}));
    s.frame();
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{false, false, false}));
}

TEST(ButtonTest, APressAndReleaseInOneFrameAreSpreadOverTwo) {
    InputTestScene s;
    // Three changes arrive before a single tick. Each tick applies one change of this button and
    // leaves the rest waiting, so the frames show down, up, down and no tap is lost.
    s.input.pressButton("Fire");
    s.input.releaseButton("Fire");
    s.input.pressButton("Fire");
    s.frame();
    EXPECT_EQ(edges(s.input, "Fire"), (Edges{true, true, false}));
    s.frame();
    EXPECT_EQ(edges(s.input, "Fire"), (Edges{false, false, true}));
    s.frame();
    EXPECT_EQ(edges(s.input, "Fire"), (Edges{true, true, false})) << "the second press comes after the release";
}

TEST(ButtonTest, AButtonStaysHeldWhileAnyHolderHoldsIt) {
    InputTestScene s;
    // The second argument identifies the holder. The button goes down with the first holder and up
    // only when the last one lets go, so neither the second press nor the first release makes an
    // edge.
    s.input.pressButton("Jump", 1);
    s.frame();
    s.input.pressButton("Jump", 2);
    s.frame();
    EXPECT_EQ(edges(s.input, "Jump"), (Edges{true, false, false})) << "a second holder is no new press";
    s.input.releaseButton("Jump", 1);
    s.frame();
    EXPECT_EQ(edges(s.input, "Jump"), (Edges{true, false, false}));
    // A release from an id that holds nothing is ignored. Holder 2 lets go in the same frame, and
    // that release gives the one up edge.
    s.input.releaseButton("Jump", 7);  // never held it
    s.input.releaseButton("Jump", 2);
    s.frame();
    EXPECT_EQ(edges(s.input, "Jump"), (Edges{false, false, true}));
}

TEST(ButtonTest, KeysHaveTheSameEdgesAndPressTheirBoundButtons) {
    InputTestScene s;
    // The scene binds nothing itself, so this relies on Tab being bound to the button by default.
    // One event drives both the key state and the named button.
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_TAB, true));
    s.frame();
    EXPECT_TRUE(s.input.getKey(SDL_SCANCODE_TAB));
    EXPECT_TRUE(s.input.getKeyDown(SDL_SCANCODE_TAB));
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{true, true, false}));
    // The last argument marks the event as a repeat. It must not count as a new press, or a key
    // kept down would fire its down edge again and again.
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_TAB, true, true));  // auto-repeat
    s.frame();
    EXPECT_FALSE(s.input.getKeyDown(SDL_SCANCODE_TAB));
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{true, false, false}));
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_TAB, false));
    s.frame();
    EXPECT_FALSE(s.input.getKey(SDL_SCANCODE_TAB));
    EXPECT_TRUE(s.input.getKeyUp(SDL_SCANCODE_TAB));
    EXPECT_EQ(edges(s.input, "Inventary"), (Edges{false, false, true}));
}

TEST(ButtonTest, TwoKeysBoundToOneButtonAndCustomBindings) {
    InputTestScene s;
    s.input.bindKey(SDL_SCANCODE_G, "Grenade");
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_TAB, true));
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_I, true));
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_G, true));
    s.frame();
    EXPECT_TRUE(s.input.getButtonDown("Grenade"));
    s.input.handleEvent(input_test::keyEvent(SDL_SCANCODE_TAB, false));
    s.frame();
    EXPECT_TRUE(s.input.getButton("Inventary")) << "I still holds it";
    EXPECT_FALSE(s.input.getButtonUp("Inventary"));
}

}  // namespace
