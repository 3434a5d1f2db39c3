// Objects are named by stable string ids: parents, references and event targets use them, the
// older integer ids read as the same ids, and a scene saved after adding an object differs from
// the one saved before by that object's lines alone.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/Transform.h"
#include "platform/scene/SceneBuilder.h"
#include "platform/scene/SceneReader.h"
#include "platform/scene/SceneWriter.h"
#include "tests/platform/scene/SceneTestSupport.h"

namespace {

using namespace platform;
using namespace scene_test;

class SceneIdTest : public SceneFixture {
protected:
    Scene* load(const std::string& file) {
        const ParsedScene p = SceneReader(scenes.settingsShared(), ContentRoots(fixtures())).readFile(fixtures() + "/" + file, file);
        EXPECT_TRUE(p.ok()) << (p.issues.empty() ? "" : p.issues.front().text());
        Scene* s = world.createScene(file);
        SceneBuilder(world).build(p, s, 0, true);
        return s;
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST_F(SceneIdTest, ParentsRefsAndEventTargetsNameIds) {
    load("scenes/Porch.json");
    GameObject* porch = findAny(world, "Porch");
    GameObject* lamp = findAny(world, "Porch Lamp");
    auto* bell = findAny(world, "Door Bell")->getComponent<Probe>();
    ASSERT_EQ(porch->transform()->childCount(), 3u);
    EXPECT_EQ(lamp->parentObject(), porch);
    EXPECT_EQ(bell->target.get(), lamp);
    ASSERT_EQ(bell->points.size(), 2u);
    EXPECT_EQ(bell->points[0].get(), porch);
    EXPECT_EQ(bell->points[1].get(), findAny(world, "Old Numbered Step")) << "7 and \"7\" are one id";
    bell->onDeath.raise();
    EXPECT_EQ(lamp->getComponent<Marker>()->hits, 1);
}

TEST_F(SceneIdTest, AddingAnObjectChangesNoOtherLineOfTheSavedScene) {
    Scene* s = load("scenes/Porch.json");
    const std::vector<std::string> before = lines(SceneWriter::write(world, *s, &scenes.settings()));
    // A new object in the middle of the file, and a second one with a name an object already has.
    GameObject* lamp = findAny(world, "Porch Lamp");
    world.createObject("Moth", lamp->transform())->addComponent<Marker>();
    world.createObject("porch-lamp", lamp->transform());
    const std::vector<std::string> after = lines(SceneWriter::write(world, *s, &scenes.settings()));

    std::size_t head = 0;
    while (head < before.size() && before[head] == after[head]) ++head;
    std::size_t tail = 0;
    while (tail < before.size() - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    EXPECT_EQ(head + tail, before.size()) << "every line of the first save is still there, in order";
    std::string added;
    for (std::size_t i = head; i < after.size() - tail; ++i) added += after[i] + "\n";
    EXPECT_NE(added.find("\"id\": \"Moth\""), std::string::npos) << added;
    EXPECT_NE(added.find("\"id\": \"porch-lamp-2\""), std::string::npos) << "an id of the file is never taken\n" << added;
    std::size_t ids = 0;
    for (std::size_t at = added.find("\"id\""); at != std::string::npos; at = added.find("\"id\"", at + 1)) ++ids;
    EXPECT_EQ(ids, 2u) << "the two new objects and nothing else\n" << added;
}

}  // namespace
