/*
 * Exposes the agent's tuning fields and ResetPath to component registration, and forwards movement
 * calls to the world's crowd under the agent's id. While the crowd or the id is absent, a
 * destination or stop request is held in the pending members, and the getters answer from those or
 * with neutral values. Enabling joins the nav service and disabling leaves it.
 */
#include "platform/nav/NavMeshAgent.h"

#include "platform/core/Registration.h"
#include "platform/nav/NavService.h"

namespace platform {

GLOAM_COMPONENT(NavMeshAgent, Component) {
    t.field("speed", &NavMeshAgent::speed);
    t.field("angularSpeed", &NavMeshAgent::angularSpeed);
    t.field("acceleration", &NavMeshAgent::acceleration);
    t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    t.field("radius", &NavMeshAgent::radius);
    t.field("height", &NavMeshAgent::height);
    t.field("updatePosition", &NavMeshAgent::updatePosition);
    t.field("updateRotation", &NavMeshAgent::updateRotation);
    t.method("ResetPath", &NavMeshAgent::resetPath);
}

namespace {
NavCrowd* crowdOf(const Component& c) {
    NavService* s = c.world().findService<NavService>();
    return s ? s->crowd() : nullptr;
}
}  // namespace

void NavMeshAgent::onEnable() { world().service<NavService>().add(*this); }

void NavMeshAgent::onDisable() {
    // Looks the service up without requiring it: in a world that has none there is nothing to
    // leave.
    if (NavService* s = world().findService<NavService>()) s->remove(*this);
}

bool NavMeshAgent::setDestination(const glm::vec3& target) {
    NavCrowd* crowd = crowdOf(*this);
    // True here means only that the target was stored, replacing any earlier one; nothing has been
    // looked up on the mesh yet.
    if (!crowd || !id_) {
        pendingDestination_ = target;
        return true;
    }
    return crowd->setDestination(id_, target);
}

std::optional<glm::vec3> NavMeshAgent::destination() const {
    NavCrowd* crowd = crowdOf(*this);
    if (!crowd || !id_) return pendingDestination_;
    return crowd->destination(id_);
}

float NavMeshAgent::remainingDistance() const {
    NavCrowd* crowd = crowdOf(*this);
    return crowd && id_ ? crowd->remainingDistance(id_) : 0.f;
}

bool NavMeshAgent::hasPath() const {
    NavCrowd* crowd = crowdOf(*this);
    return crowd && id_ && crowd->hasPath(id_);
}

bool NavMeshAgent::pathPending() const {
    NavCrowd* crowd = crowdOf(*this);
    // A stored destination counts as a pending path, so a caller that polls right after
    // setDestination() does not take the agent for idle.
    return crowd && id_ ? crowd->pathPending(id_) : pendingDestination_.has_value();
}

bool NavMeshAgent::isStopped() const {
    NavCrowd* crowd = crowdOf(*this);
    return crowd && id_ ? crowd->isStopped(id_) : pendingStopped_;
}

void NavMeshAgent::setStopped(bool stopped) {
    // Stored even when the crowd takes the call, so isStopped() still gives the last request once
    // the agent has no id.
    pendingStopped_ = stopped;
    if (NavCrowd* crowd = crowdOf(*this); crowd && id_) crowd->setStopped(id_, stopped);
}

void NavMeshAgent::resetPath() {
    pendingDestination_.reset();
    if (NavCrowd* crowd = crowdOf(*this); crowd && id_) crowd->resetPath(id_);
}

void NavMeshAgent::warp(const glm::vec3& position) {
    transform()->setPosition(position);
    if (NavCrowd* crowd = crowdOf(*this); crowd && id_) {
        // The crowd is told the position separately from the transform, and the path laid from the
        // old place is then dropped.
        crowd->setPosition(id_, position);
        crowd->resetPath(id_);
    }
}

glm::vec3 NavMeshAgent::velocity() const {
    NavCrowd* crowd = crowdOf(*this);
    return crowd && id_ ? crowd->velocity(id_) : glm::vec3(0.f);
}

}  // namespace platform
