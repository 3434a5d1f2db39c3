// The inventory as a player meets it in the real graveyard level: walking up to pickups with the
// movement axes, the pick buttons, the preview, the Inventary button, equipping, shooting a target,
// a medical kit and a drop, all through taps on the widgets a person sees; and in the house, a bag
// filled after the handgun was dropped from its cell. The screenshots of the
// panel and of the preview are written with GLOAM_UPDATE_RENDER_REFERENCE=1:
//   GLOAM_UPDATE_RENDER_REFERENCE=1 build/<dir>/tests/inventory/inventory_play_tests

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "inventory/Manager.h"
#include "inventory/slots.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/packages/character/AmmoStore.h"
#include "platform/packages/character/DamageInfo.h"
#include "platform/packages/character/PlayerCharacter.h"
#include "platform/packages/character/Shooter.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlFramebuffer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/RgbaImage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/GameTestWorld.h"
#include "tests/platform/render/GlFixture.h"

namespace {

using namespace platform;

constexpr int kGraveyard = 3;  // build index of Level3

class LevelInventoryPlayTest : public game_test::GameTestWorld {
protected:
    virtual int level() const { return kGraveyard; }

    void SetUp() override {
        open(level());
        ASSERT_TRUE(runUntil([&] { return shown("Inventary Button"); }, 600)) << "the level's HUD never came up";
        player = world.findWithTag("Player");
        ASSERT_NE(player, nullptr);
        start = position();
    }

    bool runUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }
    glm::vec3 position() const { return player->transform()->position(); }
    Input& input() { return world.service<Input>(); }
    void walk(float horizontal, float vertical) {
        input().setAxis("Horizontal", horizontal);
        input().setAxis("Vertical", vertical);
    }

    // Everything the scene wires up is found, so a clean run logs nothing worse than information.
    void TearDown() override {
        for (const LogLine& l : log.lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
    }

    // Walks ahead to a row of the kit, then sideways until that item's pick button shows, and
    // picks it; underPreview runs while the preview is up.
    void pickUp(const std::string& item, float rowAhead, float side,
                const std::function<void()>& underPreview = {}) {
        SCOPED_TRACE("picking up " + item);
        const std::string button = "Pick " + item + " Button";
        walk(0, 1);
        ASSERT_TRUE(runUntil([&] { return position().z >= start.z + rowAhead; }, 400)) << "walking ahead";
        walk(side, 0);
        ASSERT_TRUE(runUntil([&] { return shown(button); }, 400)) << "walking up to it";
        walk(0, 0);
        ASSERT_TRUE(ui.tap(button));
        EXPECT_TRUE(shown("Pickup Preview"));
        EXPECT_EQ(world.time().timeScale(), 0.f) << "the preview freezes the game";
        EXPECT_FALSE(shown(button));
        frames(2);
        if (underPreview) underPreview();
        ASSERT_TRUE(ui.tap("Preview Close"));
        EXPECT_EQ(world.time().timeScale(), 1.f);
        EXPECT_FALSE(shown("Pickup Preview"));
        // Back to the walk between the rows.
        walk(-side, 0);
        runUntil([&] { return std::abs(position().x - start.x) < 0.3f; }, 200);
        walk(0, 0);
    }

    // A finger on an on-screen input button and off again, as a person taps it.
    void tapInputButton(const std::string& name) {
        auto* area = component<RectTransform>(name);
        ASSERT_TRUE(area && area->canvas());
        const glm::vec2 point = area->canvas()->canvasToScreen(area->rect().center());
        input().beginTouch(5, point);
        frames(1);
        input().endTouch(5, point);
        frames(1);
    }

    void openInventory() {
        tapInputButton("Inventary Button");
        ASSERT_TRUE(shown("Inventory Panel"));
        EXPECT_EQ(world.time().timeScale(), 0.f);
    }
    void useCell(const std::string& cell) {
        ASSERT_TRUE(ui.tap(cell));
        ASSERT_TRUE(ui.tap("Inventory Use"));
    }
    gloam::slots& cell(const std::string& name) { return *component<gloam::slots>(name); }

    GameObject* player = nullptr;
    glm::vec3 start{0.f};
};

TEST_F(LevelInventoryPlayTest, PickEquipShootHealAndDrop) {
    pickUp("Handgun", 2.5f, -1.f);
    EXPECT_EQ(cell("Handgun Cell").itemName, "HANDGUN");
    EXPECT_NE(ui.text("Pickup Message").value_or("").find("HANDGUN"), std::string::npos);
    pickUp("Handgun Ammo", 2.5f, 1.f);
    pickUp("Medkit", 5.f, -1.f);
    pickUp("First Aid Kit", 5.f, 1.f);
    EXPECT_EQ(cell("Bag Cell 1").itemName, "HANDGUN AMMO");
    EXPECT_EQ(cell("Bag Cell 2").itemName, "MEDKIT");
    EXPECT_EQ(cell("Bag Cell 3").itemName, "FIRST AID KIT");
    EXPECT_EQ(ui.findObject("Handgun Ammo Pickup"), nullptr) << "taken from the level";

    auto* shooter = player->getComponent<Shooter>();
    auto* store = player->getComponent<AmmoStore>();
    openInventory();
    useCell("Bag Cell 1");
    EXPECT_EQ(store->count("Handgun"), 24);
    EXPECT_TRUE(cell("Bag Cell 1").Empty);
    EXPECT_FALSE(shown("Inventory Panel"));
    EXPECT_EQ(world.time().timeScale(), 1.f);

    openInventory();
    useCell("Handgun Cell");
    EXPECT_FALSE(shown("Inventory Panel"));
    ASSERT_TRUE(runUntil([&] { return shown("Handgun"); }, 60)) << "the equip takes half a second";
    ASSERT_NE(shooter->rightWeapon(), nullptr);
    EXPECT_EQ(shooter->rightWeapon()->weaponName, "Handgun");
    EXPECT_TRUE(shown("Reload Button"));
    EXPECT_EQ(component<Image>("Weapon Placeholder")->sprite.path, "ui/items/handgun.png");

    // The board straight ahead at the end of the walk falls at the first shot that reaches it; a
    // few steps towards it turn the player to face it.
    EXPECT_TRUE(shown("Target 1 Standing"));
    walk(0, 1);
    frames(15);
    walk(0, 0);
    frames(5);
    int shots = 0;
    for (int i = 0; i < 6 && !shown("Target 1 Down"); ++i) {
        tapInputButton("Fire Button");
        frames(20);
        ++shots;
    }
    EXPECT_TRUE(shown("Target 1 Down"));
    EXPECT_FALSE(shown("Target 1 Standing"));
    EXPECT_EQ(shooter->rightWeapon()->ammoCount, 12 - shots);

    // A blow that leaves the player at 40, then the kit.
    auto* character = player->getComponent<PlayerCharacter>();
    DamageInfo blow;
    blow.damageValue = int(character->currentHealth) - 40;
    character->TakeDamage(blow, false);
    ASSERT_EQ(character->currentHealth, 40.f);
    openInventory();
    useCell("Bag Cell 2");
    EXPECT_EQ(character->currentHealth, 100.f);
    EXPECT_TRUE(cell("Bag Cell 2").Empty);
    EXPECT_FALSE(shown("Inventory Panel"));

    auto* manager = component<gloam::Manager>("Inventory");
    const int freeBefore = manager->freeSlots;
    openInventory();
    ASSERT_TRUE(ui.tap("Bag Cell 3"));
    ASSERT_TRUE(ui.tap("Inventory Drop"));
    EXPECT_TRUE(cell("Bag Cell 3").Empty);
    EXPECT_EQ(manager->freeSlots, freeBefore + 1);
    EXPECT_TRUE(shown("Inventory Panel")) << "dropping keeps the panel open";
    ASSERT_TRUE(ui.tap("Inventory Close"));
    EXPECT_EQ(world.time().timeScale(), 1.f);
    EXPECT_TRUE(shown("Inventary Button"));
}

// ---------------------------------------------------------------- a full bag in the house

constexpr int kHouse = 2;  // build index of Level2

// The house's kit by the path: the player is set down at each pickup, as a walk would bring them
// there, and everything else goes through taps on what a person sees.
class HouseFullBagPlayTest : public LevelInventoryPlayTest {
protected:
    int level() const override { return kHouse; }

    // Stands the player on the pickup and taps its button once it shows.
    void standAtAndTap(const std::string& item) {
        SCOPED_TRACE("picking up " + item);
        GameObject* pickup = object(item + " Pickup");
        ASSERT_NE(pickup, nullptr);
        player->transform()->setPosition(pickup->transform()->position());
        const std::string button = "Pick " + item + " Button";
        for (int i = 0; i < 20 && !shown(button); ++i) frames(1);
        ASSERT_TRUE(ui.tap(button));
    }
    void collect(const std::string& item) {
        standAtAndTap(item);
        EXPECT_TRUE(shown("Pickup Preview"));
        EXPECT_EQ(world.time().timeScale(), 0.f);
        ASSERT_TRUE(ui.tap("Preview Close"));
        EXPECT_EQ(world.time().timeScale(), 1.f);
    }
};

TEST_F(HouseFullBagPlayTest, AfterDroppingTheHandgunTheSeventhBagItemIsRefusedAndTheGameGoesOn) {
    collect("Handgun");
    openInventory();
    ASSERT_TRUE(ui.tap("Handgun Cell"));
    ASSERT_TRUE(ui.tap("Inventory Drop"));
    ASSERT_TRUE(ui.tap("Inventory Close"));
    ASSERT_TRUE(cell("Handgun Cell").Empty);

    for (const char* item : {"Handgun Ammo", "Medkit", "First Aid Kit", "Rifle Ammo", "Shotgun Shells", "Old Key"})
        collect(item);
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(cell("Bag Cell " + std::to_string(i)).Empty) << i;

    standAtAndTap("Water");
    frames(2);
    EXPECT_EQ(world.time().timeScale(), 1.f) << "frozen with nothing on screen to end it";
    EXPECT_FALSE(shown("Pickup Preview"));
    EXPECT_TRUE(shown("Inventary Button")) << "the HUD stays";
    EXPECT_TRUE(shown("Water Pickup")) << "a refused item stays in the level";
    EXPECT_EQ(ui.text("Pickup Message").value_or(""), " INVENTORY IS <color=yellow> FULL</color>");
}

// ---------------------------------------------------------------- screenshots

// Mean absolute difference of two frames over a rectangle (image rows run top down).
double regionDifference(const RgbaImage& a, const RgbaImage& b, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.at(x, y)[c]) - int(b.at(x, y)[c]));
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

TEST_F(LevelInventoryPlayTest, ThePanelAndThePreviewAreDrawn) {
    auto context = GlContext::create({"gloam inventory", 1280, 720, true, false, false});
    ASSERT_TRUE(context) << "no offscreen GL 3.3 context (tools/setup installs Mesa's EGL and llvmpipe)";
    GlFramebuffer target;
    ASSERT_TRUE(target.create(1280, 720, {}, DepthAttachment::None));
    GlRenderer renderer;
    const RenderTarget t{target.id(), target.width(), target.height()};
    const auto draw = [&] {
        renderer.render(world, t);
        return readPixels(t);
    };
    const bool updating = render_test::updatingReferences();

    pickUp("Handgun", 2.5f, -1.f, [&] {
        const RgbaImage preview = draw();
        // What the preview covers, told apart from the level behind it.
        object("Pickup Preview")->setActive(false);
        EXPECT_GT(regionDifference(preview, draw(), 440, 160, 840, 560), 15) << "the preview draws nothing";
        object("Pickup Preview")->setActive(true);
        if (updating) {
            EXPECT_TRUE(writePng(render_test::sourcePath("docs/screenshots/pickup_preview.png"), preview));
        }
    });
    pickUp("Handgun Ammo", 2.5f, 1.f);
    pickUp("Medkit", 5.f, -1.f);
    openInventory();
    ASSERT_TRUE(ui.tap("Bag Cell 2"));
    frames(1);
    const RgbaImage panel = draw();
    // The rows of cells and the buttons under them, and the icons in the filled cells.
    object("Inventory Panel")->setActive(false);
    const RgbaImage behind = draw();
    object("Inventory Panel")->setActive(true);
    EXPECT_GT(regionDifference(panel, behind, 100, 180, 1180, 680), 12) << "the panel draws nothing";
    const RgbaImage emptied = [&] {
        cell("Bag Cell 2").ResetSlot();
        return draw();
    }();
    EXPECT_GT(regionDifference(panel, emptied, 360, 210, 472, 322), 20) << "the medkit's icon is not in its cell";
    if (updating) {
        EXPECT_TRUE(writePng(render_test::sourcePath("docs/screenshots/inventory.png"), panel));
    }
}

}  // namespace
