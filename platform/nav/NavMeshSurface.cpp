/*
 * Gathers the solid, static box and mesh colliders of one scene into a single world-space triangle
 * list and has NavService bake it. Start triggers the bake, and Bake can also be called by its
 * registered name. The surface remembers the service's bake number, so that on destruction it
 * drops its own mesh and not one that a later bake put in its place.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/nav/NavService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

GLOAM_COMPONENT(NavMeshSurface, Component) {
    t.field("layerMask", &NavMeshSurface::layerMask);
    t.field("agentRadius", &NavMeshSurface::agentRadius);
    t.field("agentHeight", &NavMeshSurface::agentHeight);
    t.field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    t.field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
    t.field("cellSize", &NavMeshSurface::cellSize);
    t.field("cellHeight", &NavMeshSurface::cellHeight);
    t.method("Bake", &NavMeshSurface::Bake);
}

void NavMeshSurface::start() { Bake(); }

namespace {

// Works on the collider's corners in local space and transforms each one, so the object's rotation
// and scale are in the result.
void addBoxGeometry(NavInputGeometry& g, const BoxCollider& box) {
    const Transform& t = *box.transform();
    const glm::vec3 h = 0.5f * box.size;
    const std::uint32_t base = std::uint32_t(g.vertices.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The
        // face table relies on this numbering.
        const glm::vec3 local(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
        g.vertices.push_back(t.transformPoint(box.center + local));
    }
    // Two triangles per face, wound so that their normals point out of the box.
    static const std::uint32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                               {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    // Indices are shifted by base because earlier colliders already fill the front of the shared
    // vertex list.
    for (const auto& f : faces)
        for (std::uint32_t v : f) g.indices.push_back(base + v);
}

void addMeshGeometry(NavInputGeometry& g, const MeshCollider& mesh) {
    const Transform& t = *mesh.transform();
    const std::uint32_t base = std::uint32_t(g.vertices.size());
    for (const glm::vec3& v : mesh.vertices) g.vertices.push_back(t.transformPoint(mesh.center + v));
    for (int i : mesh.indices)
        if (i >= 0 && std::size_t(i) < mesh.vertices.size()) g.indices.push_back(base + std::uint32_t(i));
}

}  // namespace

void NavMeshSurface::Bake() {
    NavInputGeometry geometry;
    for (GameObject* g : world().objects()) {
        // Other scenes may be loaded in the same world; their objects stay out, since this mesh is
        // dropped together with this surface.
        if (!g->activeInHierarchy() || g->scene() != gameObject()->scene()) continue;
        if (!layerMask.contains(g->layer())) continue;
        for (const auto& c : g->components()) {
            auto* col = dynamic_cast<const Collider*>(c.get());
            // Triggers block nothing, and a collider attached to a rigid body can move away from
            // where it was baked.
            if (!col || !col->enabled() || col->isTrigger || col->attachedRigidbody()) continue;
            if (auto* box = dynamic_cast<const BoxCollider*>(col)) addBoxGeometry(geometry, *box);
            else if (auto* mesh = dynamic_cast<const MeshCollider*>(col)) addMeshGeometry(geometry, *mesh);
        }
    }
    // Returning here leaves the service untouched, so a mesh it already holds stays in use.
    if (geometry.indices.empty()) {
        logWarning("NavMeshSurface on '", gameObject()->name(),
                   "': no static box or mesh colliders to walk on; no navigation mesh is made");
        return;
    }
    // Settings not assigned below, such as tileSize, keep the defaults of NavMeshSettings.
    NavMeshSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    NavService& nav = world().service<NavService>();
    baked_ = nav.bake(geometry, s);
    // Must be read right after the bake, before another surface can raise the count.
    bake_ = nav.bakeCount();
}

// If this surface made bake 1 and another has since made bake 2, discard(1) does nothing and the
// newer mesh lives on.
void NavMeshSurface::onDestroy() {
    if (!baked_) return;
    if (NavService* nav = world().findService<NavService>()) nav->discard(bake_);
}

}  // namespace platform
