// Transform hierarchy and placement math.

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace {

using namespace platform;

// Compares component by component, so a failure names the axis that is off. The default tolerance
// of 1e-4 absorbs the float rounding that rotations leave behind.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TransformTest, WorldPlacementComposesThroughTheHierarchy) {
    World w;
    Transform* p = w.createObject("p")->transform();
    Transform* c = w.createObject("c", p)->transform();
    p->setPosition({10, 0, 0});
    p->setEulerAngles({0, 90, 0});  // +z turns toward +x
    p->setLocalScale({2, 2, 2});
    c->setLocalPosition({0, 0, 1});
    // The parent's scale, rotation and position apply in that order: (0,0,1) doubles to (0,0,2),
    // turns to (2,0,0) and shifts by 10 to (12,0,0).
    expectNear(c->position(), {12, 0, 0});
    expectNear(c->forward(), {1, 0, 0});
    expectNear(c->right(), {0, 0, -1});
    expectNear(c->lossyScale(), {2, 2, 2});
    expectNear(p->inverseTransformPoint(c->position()), {0, 0, 1});
    // A direction is only rotated and keeps its length, while a vector is scaled as well, hence 1
    // here and 2 on the next line.
    expectNear(p->transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(p->transformVector({0, 0, 1}), {2, 0, 0});
    expectNear(p->inverseTransformDirection({1, 0, 0}), {0, 0, 1});
    c->setPosition({10, 5, 0});
    // The world offset from the parent is (0,5,0). The turn about y leaves it alone and the scale
    // of 2 halves it to 2.5.
    expectNear(c->localPosition(), {0, 2.5f, 0});
    p->setPosition({0, 0, 0});
    expectNear(c->position(), {0, 5, 0});  // children follow a moved parent
}

TEST(TransformTest, ReparentingKeepsWorldOrLocalPlacementAsAsked) {
    World w;
    Transform* a = w.createObject("a")->transform();
    Transform* b = w.createObject("b")->transform();
    Transform* x = w.createObject("x")->transform();
    b->setPosition({5, 0, 0});
    b->setEulerAngles({0, 180, 0});
    x->setPosition({1, 2, 3});
    x->setParent(b, true);
    expectNear(x->position(), {1, 2, 3});
    // The offset from b is (-4,2,3), and undoing b's half turn about y flips x and z.
    expectNear(x->localPosition(), {4, 2, -3});
    // With false the local numbers are kept. Since a sits unrotated at the origin, they become the
    // world position, so x jumps.
    x->setParent(a, false);
    expectNear(x->position(), {4, 2, -3});
    LogCapture log;
    // x is already a child of a, so this would close a loop. The call is refused with an error and
    // a stays a root.
    a->setParent(x);
    EXPECT_TRUE(log.contains("own descendant", LogLevel::Error));
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    World w;
    GameObject* off = w.createObject("off");
    off->setActive(false);
    GameObject* g = w.createObject("g");
    g->transform()->setParent(off->transform());
    // The object's own flag is untouched by the move; only the state combined with its parents
    // turns false.
    EXPECT_TRUE(g->activeSelf());
    EXPECT_FALSE(g->activeInHierarchy());
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {80, 10, 300}};
    for (const glm::vec3& e : cases) {
        const glm::quat q = eulerToQuat(e);
        // Rotations are compared, not angles, because different Euler triples can describe the
        // same rotation, such as 350 and -10 degrees.
        const glm::quat back = eulerToQuat(quatToEuler(q));
        EXPECT_LT(angleBetween(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(TransformTest, LookAtAndSlerp) {
    World w;
    Transform* t = w.createObject("t")->transform();
    t->setPosition({1, 0, 1});
    t->lookAt({1, 0, 11});
    expectNear(t->forward(), {0, 0, 1});
    t->lookAt({-9, 0, 1});
    expectNear(t->forward(), {-1, 0, 0});
    expectNear(t->up(), {0, 1, 0});
    // The glm::quat constructor takes w first, so this is the identity, and halfway to 90 degrees
    // is 45.
    const glm::quat half = slerp(glm::quat(1, 0, 0, 0), eulerToQuat({0, 90, 0}), 0.5f);
    EXPECT_NEAR(angleBetween(half, eulerToQuat({0, 45, 0})), 0.f, 0.01f);
    EXPECT_NEAR(signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90.f, 1e-3f);
}

}  // namespace
