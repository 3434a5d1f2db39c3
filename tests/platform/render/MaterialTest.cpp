// Materials by property name, one material per object, and MeshRenderer as scene data sets it.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace platform;

// The setters return true for a known name and write to the same field that code can read
// directly, so `color` and `texture.path` are checked both through names and as plain members.
TEST(MaterialTest, NamedPropertiesReachTheirFields) {
    Material m;
    EXPECT_TRUE(m.setColor("_Color", {0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_TRUE(m.setColor("_EmissionColor", {2.f, 1.f, 0.f, 1.f}));
    EXPECT_TRUE(m.setFloat("_DissolveAmount", 0.25f));
    EXPECT_TRUE(m.setTexture("_MainTex", "textures/rust.png"));
    EXPECT_EQ(m.color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
    EXPECT_EQ(m.getColor("_EmissionColor"), (Color{2.f, 1.f, 0.f, 1.f})) << "emission may exceed 1 so it blooms";
    EXPECT_FLOAT_EQ(m.getFloat("_DissolveAmount"), 0.25f);
    EXPECT_EQ(m.texture.path, "textures/rust.png");

    // Dissolve is kept within 0 to 1: 1.7 is stored as 1 and -1 as 0.
    m.setFloat("_DissolveAmount", 1.7f);
    EXPECT_FLOAT_EQ(m.dissolveAmount, 1.f);
    m.setFloat("_DissolveAmount", -1.f);
    EXPECT_FLOAT_EQ(m.dissolveAmount, 0.f);

    // Five calls below use a name the material lacks or one of the wrong kind: three setters and
    // two getters. Each must log one warning, which gives the count of 5. The hasProperty calls
    // come after the count.
    LogCapture log;
    const Material before = m;
    EXPECT_FALSE(m.setColor("_Colour", Color::red()));
    EXPECT_FALSE(m.setFloat("_Color", 1.f)) << "a colour is not a float";
    EXPECT_FALSE(m.setTexture("_BumpMap", "x.png"));
    EXPECT_EQ(m.getColor("_Glow"), Color::black());
    EXPECT_EQ(m.getFloat("_Dissolve"), 0.f);
    EXPECT_EQ(m.color, before.color);
    EXPECT_EQ(m.texture.path, before.texture.path);
    EXPECT_EQ(log.count(LogLevel::Warning), 5u);
    EXPECT_TRUE(log.contains("no colour property '_Colour'"));
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    EXPECT_FALSE(m.hasProperty("_Colour"));
}

TEST(MaterialTest, EachObjectDissolvesOnItsOwn) {
    World world;
    GameObject* zombie = world.createObject("zombie");
    auto* body = zombie->addComponent<MeshRenderer>();
    body->material.color = Color::green();
    // The copy takes the template's material as it is now, so a change made to either object after
    // this line must not reach the other.
    GameObject* copy = world.instantiate(*zombie);
    auto* copyBody = copy->getComponent<MeshRenderer>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->material.color, Color::green()) << "a copy starts from the template's material";

    body->material.setFloat("_DissolveAmount", 0.6f);
    EXPECT_FLOAT_EQ(copyBody->material.dissolveAmount, 1.f) << "a fresh material is whole";
    EXPECT_TRUE(invokeByName(*copyBody, "SetDissolveAmount", Arg::ofFloat(0.3f)));
    EXPECT_FLOAT_EQ(copyBody->material.dissolveAmount, 0.3f);
    EXPECT_FLOAT_EQ(body->material.dissolveAmount, 0.6f);
}

TEST(MaterialTest, SceneDataSetsTheRenderersFields) {
    const TypeInfo* type = TypeRegistry::instance().find("MeshRenderer");
    ASSERT_NE(type, nullptr);
    World world;
    auto* r = world.createObject("crate")->addComponent<MeshRenderer>();

    const FieldInfo* mesh = type->findField("mesh");
    ASSERT_NE(mesh, nullptr);
    // The number is looked up by enumerator name, so the test does not depend on the order of the
    // shapes.
    int sphere = -1;
    for (const auto& [name, value] : mesh->type->enumerators)
        if (name == "Sphere") sphere = value;
    mesh->type->setEnum(mesh->access(r), sphere);
    EXPECT_EQ(r->mesh, PrimitiveMesh::Sphere);

    // The material is a field with fields of its own. Access on the renderer yields the material's
    // address, and access on that yields the float. This writes the member directly, without going
    // through setFloat and its clamping.
    const FieldInfo* material = type->findField("material");
    ASSERT_NE(material, nullptr);
    for (const char* field : {"color", "emissionColor", "texture", "dissolveAmount"})
        EXPECT_NE(material->type->findField(field), nullptr) << field;
    *static_cast<float*>(material->type->findField("dissolveAmount")->access(material->access(r))) = 0.5f;
    EXPECT_FLOAT_EQ(r->material.dissolveAmount, 0.5f);
    for (const char* field : {"castShadows", "receiveShadows"}) EXPECT_NE(type->findField(field), nullptr) << field;
}

TEST(MaterialTest, AMeshNumberThatIsNoShapeDrawsABox) {
    World world;
    GameObject* g = world.createObject("odd");
    // The object is inactive while the number is set, so the renderer first meets mesh 9 on
    // activation. The log capture starts just before that, in time to catch the error.
    g->setActive(false);
    auto* r = g->addComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh(9);
    LogCapture log;
    g->setActive(true);
    EXPECT_EQ(r->mesh, PrimitiveMesh::Box);
    EXPECT_TRUE(log.contains("MeshRenderer on 'odd': mesh 9 is no shape", LogLevel::Error));
}

}  // namespace
