// The camera swap: exactly one of the two views renders, every swap flips the view and stores it
// under "cam", and the stored view comes back at start.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/packages/character/CameraSwap.h"
#include "platform/render/Camera.h"
#include "platform/store/StoredPreferences.h"

namespace {

using namespace platform;

constexpr float kDt = 0.02f;

class CameraSwapTest : public ::testing::Test {
protected:
    // The store is shared by the whole process, so it is emptied before and after each test;
    // otherwise a stored view would leak into the next one.
    void SetUp() override { store().deleteAll(); }
    void TearDown() override { store().deleteAll(); }
    static StoredPreferences& store() { return StoredPreferences::shared(); }

    // A player with both cameras, started; both cameras begin enabled as a level scene has them.
    void makePlayer() {
        GameObject* player = world.createObject("Player");
        third = world.createObject("Main Camera")->addComponent<Camera>();
        first = world.createObject("FPS Camera", player->transform())->addComponent<Camera>();
        first->depth = 1;
        swap = player->addComponent<CameraSwap>();
        // The references are set before the tick below, because the component looks at them when
        // it starts.
        swap->thirdPersonCamera = Ref<Camera>(third);
        swap->firstPersonCamera = Ref<Camera>(first);
        arms = world.createObject("FP Arms", first->transform());
        swap->firstPersonOnly = {arms};
        body = world.createObject("Player Body", player->transform());
        swap->thirdPersonOnly = {body};
        // The first tick starts the component, which then applies the stored view. A test that
        // wants a particular stored value has to write it before calling makePlayer().
        world.tick(kDt);
    }
    // Compares the reported view with everything it controls, so a swap that changes just some of
    // the cameras and objects fails. It needs the pointers that makePlayer() fills in.
    void expectView(int view) {
        EXPECT_EQ(swap->view(), view);
        EXPECT_EQ(arms->activeSelf(), view == CameraSwap::kFirstPerson) << "the arms show in first person only";
        EXPECT_EQ(body->activeSelf(), view == CameraSwap::kThirdPerson) << "the body shows in third person only";
        EXPECT_EQ(third->enabled(), view == CameraSwap::kThirdPerson);
        EXPECT_EQ(first->enabled(), view == CameraSwap::kFirstPerson);
    }

    // The world owns the objects; the pointers below merely refer to the player made last.
    World world;
    Camera* third = nullptr;
    Camera* first = nullptr;
    CameraSwap* swap = nullptr;
    GameObject* arms = nullptr;
    GameObject* body = nullptr;
};

TEST_F(CameraSwapTest, TheStoredViewComesBackAtStart) {
    struct Case {
        const char* name;
        bool stored;
        int value;
        int view;
    };
    const Case cases[] = {
        {"a fresh install is third person", false, 0, CameraSwap::kThirdPerson},
        {"stored third person", true, 0, CameraSwap::kThirdPerson},
        {"stored first person", true, 1, CameraSwap::kFirstPerson},
        {"a value out of range is third person", true, 7, CameraSwap::kThirdPerson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp() runs once for the test, not per case, so the value of the previous case is
        // cleared here.
        store().deleteAll();
        if (c.stored) store().setInt("cam", c.value);
        makePlayer();
        expectView(c.view);
        // The out of range 7 must still read 7: it is shown as third person but not corrected in
        // the store.
        EXPECT_EQ(store().getInt("cam"), c.value) << "starting writes nothing";
    }
}

TEST_F(CameraSwapTest, EverySwapFlipsTheViewAndStoresIt) {
    makePlayer();
    swap->Swap();
    expectView(CameraSwap::kFirstPerson);
    EXPECT_EQ(store().getInt("cam"), 1);
    swap->Swap();
    expectView(CameraSwap::kThirdPerson);
    // A missing key also reads as 0, so the key's presence is checked to show that third person
    // was really written.
    EXPECT_TRUE(store().hasKey("cam"));
    EXPECT_EQ(store().getInt("cam"), 0);
}

TEST_F(CameraSwapTest, AMissingCameraIsNamedAndTheOtherStillSwaps) {
    GameObject* player = world.createObject("Player");
    third = world.createObject("Main Camera")->addComponent<Camera>();
    swap = player->addComponent<CameraSwap>();
    swap->thirdPersonCamera = Ref<Camera>(third);
    // The capture has to exist before the tick, since the warning comes when the component starts.
    LogCapture log;
    world.tick(kDt);
    EXPECT_TRUE(log.contains("firstPersonCamera is not set", LogLevel::Warning));
    swap->Swap();
    // The remaining camera is switched off even though there is no first person camera to take
    // over. expectView() cannot be used here, as the arms and body are null.
    EXPECT_FALSE(third->enabled());
    EXPECT_EQ(store().getInt("cam"), 1);
}

}  // namespace
