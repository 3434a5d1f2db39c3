// The HUD's message line, the self-clearing label and the objective marker colours, stepped by
// hand in frames of 1/16 s so every boundary falls on a frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/RemoveText.h"
#include "level/UI_Manager.h"
#include "level/hudSystemManager.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/packages/hud/HudMarker.h"
#include "platform/ui/Text.h"

namespace {

using namespace platform;
using gloam::hudSystemManager;
using gloam::RemoveText;
using gloam::UI_Manager;

// Steps UI_Manager, RemoveText and hudSystemManager in a bare world without a level scene, so each
// test wires its own labels and markers. Timed clears are checked one frame before they fall due
// and again on the frame itself. The step is a power of two, so adding it up leaves no rounding
// error that could move a clear by a frame. The marker tests share a static priority value, which
// has to be reset between cases.
constexpr float kFrame = 1.f / 16.f;

class HudMessagesTest : public ::testing::Test {
protected:
    World world;
    // Adding 0.5 before the cast rounds to the nearest whole frame: 1 s gives 16 frames, and 2 s
    // less one frame gives 31.
    void seconds(float s) { world.runFrames(int(s / kFrame + 0.5f), kFrame); }
};

TEST_F(HudMessagesTest, EachMessageIsClearedTwoSecondsAfterItWasSent) {
    auto* label = world.createObject("Message")->addComponent<Text>();
    auto* ui = world.createObject("UI")->addComponent<UI_Manager>();
    ui->mainText = label;

    ui->ShowTextInfo("A");
    EXPECT_EQ(label->text, "A");
    seconds(1.f);
    invokeByName(*ui, "ShowTextInfo", Arg::ofString("B"));  // as pickups and scene events send it
    EXPECT_EQ(label->text, "B");
    // A was sent at 0 s and B at 1 s. This stops at 1.9375 s, one frame before A's clear, which
    // empties the label without looking at what it holds.
    seconds(1.f - kFrame);
    EXPECT_EQ(label->text, "B");
    seconds(kFrame);
    EXPECT_EQ(label->text, "") << "A's clear takes B with it";

    // B's own clear still falls due 2 s after B was sent.
    seconds(0.5f);
    // The text is set directly, so it schedules no clear of its own. When C vanishes at 3 s, that
    // can only be the clear scheduled for B at 1 s.
    label->setText("C");
    seconds(0.5f - kFrame);
    EXPECT_EQ(label->text, "C");
    seconds(kFrame);
    EXPECT_EQ(label->text, "");
}

TEST_F(HudMessagesTest, MessagesWaitOutAFrozenGameAndTextfadeClearsAtOnce) {
    auto* label = world.createObject("Message")->addComponent<Text>();
    auto* ui = world.createObject("UI")->addComponent<UI_Manager>();
    ui->mainText = label;

    world.time().setTimeScale(0.f);
    ui->ShowTextInfo("PICKED UP");
    // The two seconds are game time: five seconds of frames at scale 0 bring the clear no nearer,
    // and the whole wait is still to come once the scale is 1 again.
    seconds(5.f);
    EXPECT_EQ(label->text, "PICKED UP");
    world.time().setTimeScale(1.f);
    seconds(2.f);
    EXPECT_EQ(label->text, "");

    ui->ShowTextInfo("X");
    ui->textfade();
    EXPECT_EQ(label->text, "");
}

TEST_F(HudMessagesTest, AMissingLabelIsReported) {
    auto* ui = world.createObject("UI")->addComponent<UI_Manager>();
    LogCapture log;
    ui->ShowTextInfo("HELLO");
    ui->textfade();
    // Runs past the two-second mark so that a clear scheduled without a label would also have come
    // due by now.
    seconds(3.f);
    EXPECT_TRUE(log.contains("mainText is not set", LogLevel::Warning));
}

class RemoveTextTest : public HudMessagesTest {
protected:
    Text* label = nullptr;
    RemoveText* remover = nullptr;
    void SetUp() override {
        GameObject* object = world.createObject("Info Line");
        label = object->addComponent<Text>();
        remover = object->addComponent<RemoveText>();
        seconds(kFrame);  // start takes the label
    }
};

TEST_F(RemoveTextTest, ClearsThreeSecondsAfterTheFirstNonEmptyFrame) {
    label->setText("FIRST");
    seconds(kFrame);  // the first frame that sees it
    // Each frame that sees a non-empty label schedules another clear, three seconds on. The first
    // of these decides when the label empties, so SECOND, set one second later, gets just two
    // seconds.
    seconds(1.f);
    label->setText("SECOND");
    seconds(2.f - kFrame);
    EXPECT_EQ(label->text, "SECOND");
    seconds(kFrame);
    EXPECT_EQ(label->text, "") << "cleared whatever it says by then";
    EXPECT_TRUE(remover->isInvoking("RemoveTextFunc"));
    seconds(kFrame);
    EXPECT_FALSE(remover->isInvoking("RemoveTextFunc")) << "the empty frame cancels the later clears";

    // A new text gets its full three seconds: no stale clear is left over.
    label->setText("THIRD");
    seconds(kFrame);
    seconds(3.f - kFrame);
    EXPECT_EQ(label->text, "THIRD");
    seconds(kFrame);
    EXPECT_EQ(label->text, "");
}

TEST_F(RemoveTextTest, AnEmptyFrameCancelsThePendingClears) {
    label->setText("ONE");
    // Two seconds of ONE leave a row of clears pending, the earliest about one second away. If the
    // empty frame did not cancel them, they would cut TWO short.
    seconds(2.f);
    label->setText("");
    seconds(kFrame);
    label->setText("TWO");
    seconds(kFrame);
    seconds(3.f - kFrame);
    EXPECT_EQ(label->text, "TWO") << "ONE's clears were cancelled";
    seconds(kFrame);
    EXPECT_EQ(label->text, "");
}

TEST_F(RemoveTextTest, RemoveTextFunctionWaitsRealTime) {
    remover->setEnabled(false);  // keep the per-frame clears out of the way
    label->setText("PAUSED");
    world.time().setTimeScale(0.f);
    remover->RemoveTextFunction();
    // With the scale at 0 a wait in game time would never end, so the label emptying after three
    // seconds of frames shows that this routine counts unscaled time.
    seconds(3.f - kFrame);
    EXPECT_EQ(label->text, "PAUSED");
    seconds(kFrame);
    EXPECT_EQ(label->text, "");
}

TEST_F(HudMessagesTest, RemoveTextWithoutALabelIsReported) {
    LogCapture log;
    world.createObject("Bare")->addComponent<RemoveText>();
    seconds(1.f);
    EXPECT_TRUE(log.contains("has no Text label", LogLevel::Warning));
}

class HudPriorityTest : public HudMessagesTest {
protected:
    hudSystemManager* manager = nullptr;
    std::vector<HudMarker*> markers;

    void SetUp() override {
        // The value is static and so survives from one test to the next; -1 stands for "not
        // written", since the indices the manager writes start at 0.
        HudMarker::priorityValueStatic = -1;
        manager = world.createObject("HUD System")->addComponent<hudSystemManager>();
        for (int i = 0; i < 3; ++i) {
            markers.push_back(world.createObject("Marker " + std::to_string(i))->addComponent<HudMarker>());
            manager->blHuds.push_back(markers.back());
        }
    }
    void activate(const std::vector<int>& indices) {
        for (int i : indices) markers[std::size_t(i)]->iAmActivated = true;
    }
    // One letter per marker in list order, so a whole row compares as a string. A marker in
    // neither red nor white shows as '?'.
    std::string colours() const {
        std::string out;
        for (const HudMarker* m : markers)
            out += m->color == Color::red() ? 'R' : m->color == Color::white() ? 'W' : '?';
        return out;
    }
};

TEST_F(HudPriorityTest, UpdateColoursOnlyTheIndexRed) {
    const struct {
        int index;
        const char* colours;
    } cases[] = {{1, "WRW"}, {0, "RWW"}, {2, "WWR"}, {3, "WWW"}, {-1, "WWW"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Green is a colour the manager does not use here, so a marker it failed to repaint shows
        // up as '?' in place of passing by luck.
        for (HudMarker* m : markers) m->color = Color::green();
        manager->updateHudsPriority(c.index);
        EXPECT_EQ(colours(), c.colours);
    }
}

TEST_F(HudPriorityTest, DegradeMovesRedBackToTheNearestActivatedMarker) {
    const struct {
        int index;
        std::vector<int> active;
        const char* colours;
        int priority;  // the shared value afterwards
    } cases[] = {
        {3, {0, 1}, "WRW", 2},
        {2, {0, 1}, "WRW", -1},  // marker 1 is activated at once: the shared value is left alone
        {3, {0}, "RWW", 1},
        {1, {0, 2}, "RWW", -1},
        {0, {0}, "RWW", -1},  // below 0 is 0
        {5, {1}, "WRW", 2},   // past the list: the missing markers count as not activated
    };
    // The walk starts one below the given index and goes down, writing each index whose marker is
    // not activated to the shared value. For index 3 with 0 and 1 active, marker 2 is not
    // activated, so 2 is written, then marker 1 is and turns red: "WRW" with 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        for (HudMarker* m : markers) m->iAmActivated = false;
        activate(c.active);
        HudMarker::priorityValueStatic = -1;
        manager->updateHudsPriority(2);
        invokeByName(*manager, "degrageHudsPriority", Arg::ofInt(c.index));
        EXPECT_EQ(colours(), c.colours);
        EXPECT_EQ(HudMarker::priorityValueStatic, c.priority);
    }
}

TEST_F(HudPriorityTest, DegradeEndsAtMarkerZeroWhenNoneIsActivated) {
    LogCapture log;
    manager->updateHudsPriority(2);
    // With no marker activated the walk passes 2, 1 and 0 and writes each in turn, so the shared
    // value ends at 0 and no marker is left red.
    manager->degrageHudsPriority(3);
    EXPECT_EQ(colours(), "WWW");
    EXPECT_EQ(HudMarker::priorityValueStatic, 0);
    EXPECT_TRUE(log.contains("in degradeHudPriority, which priority current value of 2"));
    EXPECT_TRUE(log.contains("in degradeHudPriority, which priority current value of 0"));
}

TEST_F(HudPriorityTest, RemovedMarkersAreSkipped) {
    activate({0});
    world.destroy(markers[1]->gameObject());
    seconds(kFrame);
    // Drops the test's own pointer to the destroyed marker, which colours() would otherwise read.
    // The manager's list keeps its slot, so index 1 still means the removed marker and painting it
    // leaves the other two white.
    markers.erase(markers.begin() + 1);
    manager->degrageHudsPriority(3);
    EXPECT_EQ(colours(), "RW");
    manager->updateHudsPriority(1);
    EXPECT_EQ(colours(), "WW");
}

}  // namespace
