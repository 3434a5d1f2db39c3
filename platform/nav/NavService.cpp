/*
 * Owns the navigation mesh and the crowd, and keeps lists of the agents and obstacles that
 * registered themselves. Registration and joining are separate steps: an item stays listed without
 * a handle until a mesh exists, and every bake clears all handles and joins the listed items
 * afresh. Each frame, navigation() re-carves moved obstacles, updates the mesh, passes changed
 * agent values to the crowd, steps it, and writes the results to the transforms. Handles belong to
 * the current mesh and crowd, so they are cleared whenever those are dropped.
 */
#include "platform/nav/NavService.h"

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Paths.h"
#include "platform/core/Timeline.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshObstacle.h"

namespace platform {
NavService::~NavService() = default;

template <class T>
void NavService::addTo(std::vector<T*>& list, T& item) {
    // serviceIndex_ is the item's slot in the list, or -1 when it is not listed, so adding twice
    // has no effect.
    if (item.serviceIndex_ >= 0) return;
    item.serviceIndex_ = int(list.size());
    list.push_back(&item);
}

// Removes in constant time by moving the last item into the freed slot: taking A from [A, B, C]
// leaves [C, B], with C now at index 0. List order is therefore not kept. The item's own index is
// reset last, which also makes removing the last item work, when both names mean the same object.
template <class T>
void NavService::removeFrom(std::vector<T*>& list, T& item) {
    if (item.serviceIndex_ < 0) return;
    T* last = list.back();
    list[std::size_t(item.serviceIndex_)] = last;
    last->serviceIndex_ = item.serviceIndex_;
    list.pop_back();
    item.serviceIndex_ = -1;
}

// The lists keep their entries, so a component disabled later can still take itself out; with its
// handle cleared, it no longer reaches for the mesh or crowd.
void NavService::shutdown(World&) {
    for (NavMeshAgent* a : agents_) a->id_ = {};
    for (NavMeshObstacle* o : obstacles_) o->id_ = {};
    crowd_.reset();
    mesh_.reset();
}

void NavService::discard(int number) {
    // A number other than the latest means a newer bake has taken over, and its mesh must stay.
    if (number != bakes_ || !mesh_) return;
    for (NavMeshAgent* a : agents_) a->id_ = {};
    for (NavMeshObstacle* o : obstacles_) o->id_ = {};
    crowd_.reset();
    mesh_.reset();
}

bool NavService::bake(const NavInputGeometry& geometry, const NavMeshSettings& settings) {
    // Counted before the outcome is known, so even a failed bake makes older bake numbers stale.
    ++bakes_;
    for (NavMeshAgent* a : agents_) a->id_ = {};
    for (NavMeshObstacle* o : obstacles_) o->id_ = {};
    // The crowd was created on the old mesh, so it has to go before that mesh is replaced.
    crowd_.reset();
    NavBakeResult result = NavMeshBuilder::bakeOrLoad(geometry, settings, cacheHome() + "/navmesh");
    mesh_ = std::move(result.mesh);
    fromCache_ = result.fromCache;
    if (!mesh_) {
        logError("navigation: the level's geometry gave no navigation mesh; agents stay where they are");
        return false;
    }
    crowd_ = NavCrowd::create(*mesh_, crowdSettings_);
    // Obstacles go first, so their carves are requested before any agent is placed.
    for (NavMeshObstacle* o : obstacles_) join(*o);
    for (NavMeshAgent* a : agents_) join(*a);
    return true;
}

std::optional<glm::vec3> NavService::samplePosition(const glm::vec3& p, float maxDistance) const {
    if (!mesh_) return std::nullopt;
    return mesh_->samplePosition(p, maxDistance);
}

void NavService::add(NavMeshAgent& a) {
    addTo(agents_, a);
    join(a);
}

void NavService::remove(NavMeshAgent& a) {
    // The handle is released before the item leaves the list; without a crowd or handle there is
    // nothing to release.
    if (crowd_ && a.id_) crowd_->removeAgent(a.id_);
    a.id_ = {};
    removeFrom(agents_, a);
}

void NavService::add(NavMeshObstacle& o) {
    addTo(obstacles_, o);
    join(o);
}

void NavService::remove(NavMeshObstacle& o) {
    if (mesh_ && o.id_) mesh_->removeObstacle(o.id_);
    o.id_ = {};
    removeFrom(obstacles_, o);
}

void NavService::join(NavMeshAgent& a) {
    // Does nothing without a crowd or for an agent already in it, which lets add() and bake() both
    // call it freely.
    if (!crowd_ || a.id_) return;
    NavAgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.speed = a.speed;
    p.acceleration = a.acceleration;
    p.stoppingDistance = a.stoppingDistance;
    const glm::vec3 at = a.transform()->position();
    a.id_ = crowd_->addAgent(at, p);
    // The agent stays listed and keeps its pending destination, so the next bake tries it again.
    if (!a.id_) {
        logWarning("NavMeshAgent on '", a.gameObject()->name(), "' at (", at.x, ", ", at.y, ", ", at.z,
                   ") is not near the navigation mesh; it does not move");
        return;
    }
    a.appliedSpeed_ = a.speed;
    a.appliedAcceleration_ = a.acceleration;
    a.appliedStopping_ = a.stoppingDistance;
    // The crowd has not been told a time scale yet; recording 1 makes the next navigation() send
    // any other value.
    a.appliedScale_ = 1;
    // Replays orders given before the agent had a place in the crowd.
    if (a.pendingDestination_) crowd_->setDestination(a.id_, *a.pendingDestination_);
    if (a.pendingStopped_) crowd_->setStopped(a.id_, true);
    a.pendingDestination_.reset();
}

void NavService::join(NavMeshObstacle& o) {
    if (!mesh_ || o.id_ || !o.carving) return;
    o.place();
}

void NavService::navigation(World& world, float dt) {
    if (!mesh_) return;
    for (NavMeshObstacle* o : obstacles_) {
        if (!o->id_) continue;
        // Follow a moved or turned obstacle (a door swinging shut) with a fresh carve.
        const glm::vec3 p = o->transform()->position();
        const float yaw = quatToEuler(o->transform()->rotation()).y;
        // Compares with the pose of the last carve, not of the last frame, so slow movement adds
        // up: at 0.02 per frame, the third frame reaches 0.06 and carves again. Smaller shifts are
        // left alone to spare tile rebuilds.
        if (glm::length(p - o->placedAt_) > 0.05f || std::abs(yaw - o->placedYaw_) > 2.f) {
            mesh_->removeObstacle(o->id_);
            o->id_ = {};
            o->place();
        }
    }
    // Runs after the obstacle changes and before the crowd's step, so agents move on the mesh as
    // this frame left it.
    mesh_->update(dt);
    if (!crowd_) return;
    for (NavMeshAgent* a : agents_) {
        if (!a->id_) continue;
        const float scale = Timeline::scaleOf(*a->gameObject());
        if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAcceleration_ ||
            a->stoppingDistance != a->appliedStopping_) {
            // Starts from the crowd's current parameters, so the radius and height given at
            // joining are kept.
            NavAgentParams p = crowd_->params(a->id_);
            p.speed = a->speed;
            p.acceleration = a->acceleration;
            p.stoppingDistance = a->stoppingDistance;
            crowd_->setParams(a->id_, p);
            a->appliedSpeed_ = a->speed;
            a->appliedAcceleration_ = a->acceleration;
            a->appliedStopping_ = a->stoppingDistance;
        }
        if (scale != a->appliedScale_) {
            crowd_->setTimeScale(a->id_, scale);
            a->appliedScale_ = scale;
        }
    }
    crowd_->update(dt);
    for (NavMeshAgent* a : agents_) {
        if (!a->id_) continue;
        Transform* t = a->transform();
        if (a->updatePosition) t->setPosition(crowd_->position(a->id_));
        if (a->updateRotation) {
            glm::vec3 v = crowd_->velocity(a->id_);
            // Only the horizontal direction counts, so agents do not tilt on slopes. Below a speed
            // of 0.05 the direction is too weak to face, and the rotation stays.
            v.y = 0;
            if (glm::length(v) > 0.05f) {
                // Turning follows the object's time scale: an angularSpeed of 120 with dt 0.02 and
                // scale 0.5 allows a turn of 1.2 this frame.
                const float turn = a->angularSpeed * dt * Timeline::scaleOf(*a->gameObject());
                t->setRotation(rotateTowards(t->rotation(), lookRotation(v), turn));
            }
        }
    }
    (void)world;
}

}  // namespace platform
