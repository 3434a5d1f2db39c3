// Which effects a frame applies: the camera's layer switches them all, global volumes blend by
// priority and weight, and the panel blur follows its own component.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBlur.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/gl/FramePostProcess.h"

namespace {

using namespace platform;

// One camera with an enabled layer and no volumes. Tests add volumes and switch parts off, then
// resolve again; the pointers refer to components that live in this world.
struct PostScene {
    World world;
    Camera* camera = nullptr;
    PostProcessLayer* layer = nullptr;

    PostScene() {
        GameObject* g = world.createObject("Main Camera");
        camera = g->addComponent<Camera>();
        layer = g->addComponent<PostProcessLayer>();
        layer->antialiasingMode = AntialiasingMode::FastApproximate;
    }
    // The effects in the profile keep their defaults, so a test sets just those it wants to see
    // blended.
    PostProcessVolume* volume(float priority, float weight, bool global = true) {
        auto* v = world.createObject("volume")->addComponent<PostProcessVolume>();
        v->priority = priority;
        v->weight = weight;
        v->isGlobal = global;
        return v;
    }
    // Starts from a fresh result each time, so nothing from an earlier resolve can leak into the
    // next check.
    FramePostProcess resolve() {
        FramePostProcess p;
        p.resolve(world, *camera);
        return p;
    }
};

TEST(FramePostProcessTest, VolumesBlendByPriorityAndWeight) {
    PostScene s;
    // The volumes are created with priorities 5, 0, 1 and 9, so the blend has to sort them: low
    // first, then faint, then high on top.
    PostProcessVolume* high = s.volume(5.f, 0.5f);
    high->profile.bloom = {true, 4.f, 2.f};
    // If this disabled effect were blended all the same, the vignette would come out at 0.7,
    // halfway from 0.4 to 1.
    high->profile.vignette = {false, 1.f};
    PostProcessVolume* low = s.volume(0.f, 1.f);
    low->profile.bloom = {true, 2.f, 1.f};
    low->profile.vignette = {true, 0.4f};
    low->profile.colorGrading = {true, 20.f, -10.f, 1.f};
    PostProcessVolume* faint = s.volume(1.f, 0.5f);
    faint->profile.grain = {true, 0.6f};
    // It has the highest priority and full weight, so its bloom of 100 would replace the others if
    // a volume that is not global were counted.
    PostProcessVolume* local = s.volume(9.f, 1.f, false);
    local->profile.bloom = {true, 100.f, 0.f};

    const FramePostProcess p = s.resolve();
    EXPECT_TRUE(p.layerEnabled);
    EXPECT_EQ(p.antialiasing, AntialiasingMode::FastApproximate);
    EXPECT_TRUE(p.bloom.enabled);
    EXPECT_FLOAT_EQ(p.bloom.intensity, 3.f) << "halfway from the low volume's 2 to the high one's 4";
    // The threshold blends like the intensity: 1 from the low volume, then half of the way to 2.
    EXPECT_FLOAT_EQ(p.bloom.threshold, 1.5f);
    EXPECT_TRUE(p.vignette.enabled) << "a volume with an effect off does not switch it off";
    EXPECT_FLOAT_EQ(p.vignette.intensity, 0.4f);
    EXPECT_TRUE(p.grain.enabled);
    // No volume below sets grain, so the blend starts from 0 and goes half of the way to 0.6.
    EXPECT_FLOAT_EQ(p.grain.intensity, 0.3f) << "the first volume with an effect brings it in at its weight";
    EXPECT_FLOAT_EQ(p.colorGrading.saturation, 20.f);
    EXPECT_FLOAT_EQ(p.blurStrength, 0.f);

    // Only the faint volume can still act after these two changes, which is why grain is the one
    // effect left in the second result.
    high->setEnabled(false);
    low->weight = 0.f;
    const FramePostProcess q = s.resolve();
    EXPECT_FALSE(q.bloom.enabled) << "switched off or weightless volumes apply nothing";
    EXPECT_FALSE(q.vignette.enabled);
    EXPECT_TRUE(q.grain.enabled);
}

TEST(FramePostProcessTest, WithoutAnEnabledLayerNothingAppliesButThePanelBlur) {
    PostScene s;
    s.volume(0.f, 1.f)->profile.bloom = {true, 2.f, 1.f};
    auto* blur = s.camera->gameObject()->addComponent<CameraBlur>();
    blur->strength = 4.f;
    // The bloom volume and the layer's antialiasing mode stay set up, so their absence from the
    // result is due to the disabled layer alone.
    s.layer->setEnabled(false);
    FramePostProcess p = s.resolve();
    EXPECT_FALSE(p.layerEnabled);
    EXPECT_FALSE(p.bloom.enabled);
    EXPECT_EQ(p.antialiasing, AntialiasingMode::None);
    EXPECT_FLOAT_EQ(p.blurStrength, 4.f);

    // The reverse case: the layer works and the blur component is off, though its strength is
    // still 4.
    s.layer->setEnabled(true);
    blur->setEnabled(false);
    p = s.resolve();
    EXPECT_TRUE(p.bloom.enabled);
    EXPECT_FLOAT_EQ(p.blurStrength, 0.f);

    // The world is ticked between the destruction and the next resolve, so the removal has taken
    // effect. The layer pointer must not be used after this.
    s.world.destroy(s.layer);
    s.world.tick(0.02f);
    EXPECT_FALSE(s.resolve().layerEnabled) << "a camera without a layer";
}

}  // namespace

// The first-person camera follows the main camera's layer, which is the one the settings switch.
TEST(FramePostProcessTest, ALayerWithASourceTakesItsStageFromThatLayer) {
    PostScene s;
    s.volume(0, 1)->profile.bloom.enabled = true;
    GameObject* fps = s.world.createObject("FPS Camera");
    auto* fpsCamera = fps->addComponent<Camera>();
    auto* follower = fps->addComponent<PostProcessLayer>();
    // FastApproximate is set on the main camera's layer and not on this one, so finding it in the
    // result shows where the stage came from.
    follower->settingsFrom = s.layer;
    // The scene's own resolve uses the main camera, so this one passes the first-person camera
    // instead.
    auto resolve = [&] {
        FramePostProcess p;
        p.resolve(s.world, *fpsCamera);
        return p;
    };
    s.camera->setEnabled(false);  // the main camera is off in first person; its layer still counts
    EXPECT_TRUE(resolve().layerEnabled);
    EXPECT_EQ(resolve().antialiasing, AntialiasingMode::FastApproximate);
    EXPECT_TRUE(resolve().bloom.enabled);
    // The follower itself stays enabled; switching off its source is enough to stop the effects.
    s.layer->setEnabled(false);
    EXPECT_FALSE(resolve().layerEnabled);
    EXPECT_FALSE(resolve().bloom.enabled);
}
