// What a frame draws, and in how many batches: one per mesh and picture, opaque before
// see-through, see-through far to near, and nothing the view cannot hold.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/CameraView.h"
#include "platform/render/gl/DrawList.h"

namespace {

using namespace platform;

// Builds a small scene of mesh renderers, turns it into a draw list through a camera's frustum and
// eye, and checks the batches that come out. The tests add objects first, adjust the returned
// renderers where needed, and then build, since a list reflects the world as it was at that call.
// Batches refer to their instances by first index and count, and to their picture by an index into
// the list's textures, so the checks follow those indices back to the objects added.
struct DrawScene {
    World world;
    Camera* camera = nullptr;

    DrawScene() {
        camera = world.createObject("camera")->addComponent<Camera>();
        // Sets the limit that the box at z = 200 has to fall beyond, while everything meant to be
        // seen lies at z = 20 or nearer.
        camera->farClipPlane = 100.f;
    }
    MeshRenderer* add(PrimitiveMesh shape, glm::vec3 position, const char* texture = "", float alpha = 1.f) {
        GameObject* g = world.createObject("thing");
        g->transform()->setPosition(position);
        auto* r = g->addComponent<MeshRenderer>();
        r->mesh = shape;
        r->material.texture.path = texture;
        r->material.color.a = alpha;
        return r;
    }
    DrawList build(DrawList::Purpose purpose = DrawList::Purpose::View) {
        const CameraView view = CameraView::of(*camera, 16.f / 9.f);
        DrawList list;
        list.build(world, view.frustum, view.eye, purpose);
        return list;
    }
};

TEST(DrawListTest, OneBatchPerMeshAndPictureOpaqueFirstSeeThroughFarToNear) {
    DrawScene s;
    // Five rows of six: i = 7 gives x = -2, z = 11.
    for (int i = 0; i < 30; ++i) s.add(PrimitiveMesh::Box, {float(i % 6) - 3.f, 0, 10.f + float(i / 6)});
    for (int i = 0; i < 10; ++i) s.add(PrimitiveMesh::Sphere, {float(i) - 5.f, 1, 12});
    for (int i = 0; i < 5; ++i) s.add(PrimitiveMesh::Box, {float(i), 2, 15}, "textures/rust.png");
    // The near pane is added before the far one, so the order expected below can only come from
    // sorting by distance, not from the order of creation.
    MeshRenderer* nearGlass = s.add(PrimitiveMesh::Box, {0, 1, 5}, "", 0.5f);
    MeshRenderer* farGlass = s.add(PrimitiveMesh::Box, {0, 1, 20}, "", 0.5f);
    s.add(PrimitiveMesh::Box, {0, 0, -10});                             // behind the camera
    s.add(PrimitiveMesh::Box, {0, 0, 200});                             // past the far plane
    s.add(PrimitiveMesh::Box, {0, 0, 10})->setEnabled(false);           // switched off
    s.add(PrimitiveMesh::Box, {0, 0, 10})->material.dissolveAmount = 0;  // dissolved away
    s.add(PrimitiveMesh::Box, {0, 0, 10}, "", 0.f);                     // invisible

    const DrawList list = s.build();
    ASSERT_EQ(list.batches().size(), 4u);
    const DrawBatch& boxes = list.batches()[0];
    // The rust boxes were added after the spheres but come before them: batches with the same mesh
    // stay together, and the picture divides them within it.
    const DrawBatch& rust = list.batches()[1];
    const DrawBatch& spheres = list.batches()[2];
    const DrawBatch& glass = list.batches()[3];
    EXPECT_EQ(boxes.mesh, PrimitiveMesh::Box);
    EXPECT_EQ(boxes.count, 30u);
    EXPECT_EQ(boxes.texture, 0u);
    EXPECT_EQ(rust.mesh, PrimitiveMesh::Box);
    EXPECT_EQ(rust.count, 5u);
    EXPECT_EQ(list.textures()[rust.texture].path, "textures/rust.png");
    EXPECT_EQ(spheres.count, 10u);
    EXPECT_TRUE(glass.transparent);
    EXPECT_EQ(glass.count, 2u);
    EXPECT_EQ(list.instances()[glass.first].model, farGlass->transform()->localToWorld()) << "the far one first";
    EXPECT_EQ(list.instances()[glass.first + 1].model, nearGlass->transform()->localToWorld());
    // Only the two boxes outside the view count as culled. The disabled, dissolved and invisible
    // ones are left out without being counted.
    EXPECT_EQ(list.culled(), 2u);
    // Running total of instances: the batches must start at 0, 30, 35 and 45 and end at 47,
    // leaving no gap or overlap.
    std::size_t covered = 0;
    for (const DrawBatch& b : list.batches()) {
        EXPECT_EQ(b.first, covered) << "batches tile the instance array";
        covered += b.count;
    }
    EXPECT_EQ(covered, list.instances().size());
}

TEST(DrawListTest, ShadowCastersIgnorePicturesAndTransparencyButNotTheirSwitch) {
    DrawScene s;
    s.add(PrimitiveMesh::Box, {0, 0, 10});
    s.add(PrimitiveMesh::Box, {1, 0, 10}, "textures/rust.png");
    s.add(PrimitiveMesh::Box, {2, 0, 10}, "", 0.f);
    s.add(PrimitiveMesh::Box, {3, 0, 10})->castShadows = false;
    MeshRenderer* lit = s.add(PrimitiveMesh::Box, {4, 0, 10});
    lit->receiveShadows = false;

    const DrawList casters = s.build(DrawList::Purpose::ShadowCasters);
    // Five boxes less the one that casts no shadow leaves four. The textured box and the one with
    // alpha 0 share the batch with the plain ones, because neither picture nor alpha matters to a
    // caster.
    ASSERT_EQ(casters.batches().size(), 1u);
    EXPECT_EQ(casters.batches()[0].count, 4u);
    EXPECT_FALSE(casters.batches()[0].transparent);

    const DrawList view = s.build();
    std::size_t unshadowed = 0;
    // A zero in flags.x marks an object that receives no shadows. Only the last box added has that
    // switched off, though it still counted as a caster above.
    for (const MeshInstance& in : view.instances()) unshadowed += in.flags.x == 0.f ? 1 : 0;
    EXPECT_EQ(unshadowed, 1u) << "receiveShadows goes to the shader per object";
}

}  // namespace
