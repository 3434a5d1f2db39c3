/*
 * Moves a group of agents over a navigation mesh with Detour's crowd. Each agent lives at one
 * index in two places: agents_ holds what the caller asked for, while the Detour agent holds the
 * path and motion that result. Changes go into the slot first, and applyParams() derives Detour's
 * parameters from it. update() revives agents that lost their ground, steps Detour, then marks
 * arrivals. Ids carry a slot and a generation, so an id kept after removal is not mistaken for the
 * slot's next agent.
 */
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"

namespace platform {
namespace {

// Detour's arrival slows agents down in proportion to the distance left, so they would only
// creep up to the goal; this close counts as there.
constexpr float kArrivalTolerance = 0.05f;
// Search nodes for the crowd's own local queries (destination snapping, sliding the path end).
constexpr int kQueryNodes = 256;
// Corners of the longest corridor Detour keeps (256 polygons).
constexpr int kMaxCorners = 512;
// Agents a new crowd has room for; it doubles when full, up to the settings' maxAgents.
constexpr int kInitialCapacity = 64;

glm::vec3 toVec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A path has been asked for but its planning is not finished. The two waiting states also count as
// walking(), because Detour already follows a provisional path in them.
bool pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// REQUESTING is left out: Detour has not yet given the corridor a path towards the new target in
// that state.
bool walking(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_VALID || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Scales the actual, the avoidance-adjusted and the desired velocity together, so that none of
// them carries the old pace into the next step. A factor of 0 halts the agent at once, without
// braking.
void scaleMotion(dtCrowdAgent& agent, float factor) {
    dtVscale(agent.vel, agent.vel, factor);
    dtVscale(agent.nvel, agent.nvel, factor);
    dtVscale(agent.dvel, agent.dvel, factor);
}

// Returns the reason for refusing the parameters, or an empty string when they can be used. The
// comparisons are negated so that NaN fails them, and isfinite() catches infinity.
std::string paramsProblem(const NavAgentParams& p) {
    if (!(p.radius > 0.f) || !std::isfinite(p.radius)) return "radius must be > 0";
    if (!(p.height > 0.f) || !std::isfinite(p.height)) return "height must be > 0";
    if (!(p.speed >= 0.f) || !std::isfinite(p.speed)) return "speed must be >= 0";
    if (!(p.acceleration >= 0.f) || !std::isfinite(p.acceleration)) return "acceleration must be >= 0";
    if (!(p.stoppingDistance >= 0.f) || !std::isfinite(p.stoppingDistance)) return "stoppingDistance must be >= 0";
    return {};
}

// Follows the same pattern as paramsProblem(): an empty string means usable, and NaN fails the
// negated comparisons. The three last distances and weights may be zero, the radius and ranges may
// not.
std::string settingsProblem(const NavCrowdSettings& s) {
    if (s.maxAgents < 1 || s.maxAgents > 65535) return "maxAgents must be in [1, 65535]";
    if (!(s.maxAgentRadius > 0.f)) return "maxAgentRadius must be > 0";
    if (!(s.neighbourRange > 0.f)) return "neighbourRange must be > 0";
    if (!(s.pathOptimizationRange > 0.f)) return "pathOptimizationRange must be > 0";
    if (!(s.separationWeight >= 0.f)) return "separationWeight must be >= 0";
    if (!(s.retargetDistance >= 0.f)) return "retargetDistance must be >= 0";
    if (!(s.destinationSearchDistance >= 0.f)) return "destinationSearchDistance must be >= 0";
    return {};
}

// Velocity sampling patterns of the avoidance qualities (Detour's demo presets).
dtObstacleAvoidanceParams avoidanceParams(NavAvoidanceQuality quality) {
    dtObstacleAvoidanceParams p{};
    p.velBias = 0.5f;
    p.weightDesVel = 2.f;
    p.weightCurVel = 0.75f;
    p.weightSide = 0.75f;
    p.weightToi = 2.5f;
    p.horizTime = 2.5f;
    p.gridSize = 33;
    p.adaptiveRings = 2;
    switch (quality) {
        // None shares Low's pattern only to fill the struct; applyParams() leaves the avoidance
        // flag off for it.
        case NavAvoidanceQuality::None:
        case NavAvoidanceQuality::Low:
            p.adaptiveDivs = 5;
            p.adaptiveDepth = 1;
            break;
        case NavAvoidanceQuality::Medium:
            p.adaptiveDivs = 5;
            p.adaptiveDepth = 2;
            break;
        case NavAvoidanceQuality::High:
            p.adaptiveDivs = 7;
            p.adaptiveDepth = 3;
            break;
    }
    return p;
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
void NavCrowd::CrowdDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavCrowd::NavCrowd(NavMesh& mesh, const NavCrowdSettings& settings) : mesh_(mesh), settings_(settings) {}

NavCrowd::~NavCrowd() = default;

// Construction is split in two because a constructor cannot return failure: init() makes the
// Detour objects, and a null result means that the reason has been logged.
std::unique_ptr<NavCrowd> NavCrowd::create(NavMesh& mesh, const NavCrowdSettings& settings) {
    if (const std::string problem = settingsProblem(settings); !problem.empty()) {
        logError("nav crowd: bad settings: ", problem, "; no crowd is made");
        return nullptr;
    }
    std::unique_ptr<NavCrowd> crowd(new NavCrowd(mesh, settings));
    if (!crowd->init()) return nullptr;
    return crowd;
}

// Used for the first crowd and for each larger one, so both get the same radius limit and the same
// avoidance pattern. The pattern is stored under index 0, which applyParams() selects.
std::unique_ptr<dtCrowd, NavCrowd::CrowdDeleter> NavCrowd::makeCrowd(int capacity) const {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, settings_.maxAgentRadius, mesh_.detourMesh())) return nullptr;
    const dtObstacleAvoidanceParams avoidance = avoidanceParams(settings_.avoidance);
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    return crowd;
}

bool NavCrowd::init() {
    capacity_ = std::min(settings_.maxAgents, kInitialCapacity);
    crowd_ = makeCrowd(capacity_);
    if (!crowd_) {
        logError("nav crowd: out of memory for ", capacity_, " agents; no crowd is made");
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.detourMesh(), kQueryNodes))) {
        logError("nav crowd: out of memory for its queries; no crowd is made");
        return false;
    }
    // The search box for putting agents on the mesh. Detour derives it from the maximum agent
    // radius, which grow() does not change, so one copy serves for the crowd's whole life.
    placementExtents_ = toVec(crowd_->getQueryHalfExtents());
    agents_.resize(static_cast<std::size_t>(capacity_));
    // Three floats per corner. The buffer is allocated once here and reused by
    // remainingDistance().
    corners_.resize(3 * kMaxCorners);
    return true;
}

// An id matches only while its slot is in use with the same generation. If slot 3 is removed at
// generation 5 and filled again at 6, the old id (3, 5) finds nothing. The pointer is good until
// grow() resizes agents_.
NavCrowd::AgentSlot* NavCrowd::find(NavAgentId agent) {
    if (!agent || agent.slot >= agents_.size()) return nullptr;
    AgentSlot& slot = agents_[agent.slot];
    return slot.used && slot.generation == agent.generation ? &slot : nullptr;
}

const NavCrowd::AgentSlot* NavCrowd::find(NavAgentId agent) const { return const_cast<NavCrowd*>(this)->find(agent); }

// For calls that change an agent: an id without an agent is logged under the operation's name.
// Plain queries use find() and stay silent.
NavCrowd::AgentSlot* NavCrowd::findForChange(NavAgentId agent, const char* operation) {
    AgentSlot* slot = find(agent);
    if (!slot)
        logWarning("nav crowd: ", operation, " on an unknown or removed agent (slot ", agent.slot, ", generation ",
                   agent.generation, "); nothing done");
    return slot;
}

const dtCrowdAgent* NavCrowd::detourAgent(NavAgentId agent) const {
    return find(agent) ? crowd_->getAgent(static_cast<int>(agent.slot)) : nullptr;
}

bool NavCrowd::contains(NavAgentId agent) const { return find(agent) != nullptr; }

// Finds the mesh point nearest to a position within a box. The last completed search is kept,
// including one that found nothing, and answers a repeat of the same point and box while the mesh
// revision is unchanged. Callers must use ref and nearest only when the result is true.
bool NavCrowd::nearestOnMesh(const glm::vec3& point, const glm::vec3& halfExtents, std::uint32_t& ref,
                             glm::vec3& nearest) const {
    NearestAnswer& last = lastNearest_;
    if (last.kept && last.revision == mesh_.revision() && last.point == point && last.halfExtents == halfExtents) {
        ref = last.ref;
        nearest = last.nearest;
        return last.found;
    }
    ref = 0;
    if (!finite(point) ||
        dtStatusFailed(query_->findNearestPoly(&point.x, &halfExtents.x, crowd_->getFilter(0), &ref, &nearest.x)))
        return false;
    // Detour clamps the search box into each tile's bounds, so it can answer from outside the box.
    const glm::vec3 d = glm::abs(nearest - point);
    // With half extents of 1 and a point at x = 5, an answer at x = 6.5 is 1.5 away and is
    // refused, even though Detour returned it.
    const bool found = ref != 0 && d.x <= halfExtents.x && d.y <= halfExtents.y && d.z <= halfExtents.z;
    last = {point, halfExtents, mesh_.revision(), true, found, ref, nearest};
    return found;
}

// Rebuilds all of the agent's Detour parameters from its slot and the crowd settings. It has to
// run after any change to the slot's params, stopped or timeScale, since Detour does not see the
// slot.
void NavCrowd::applyParams(std::uint32_t index) {
    const AgentSlot& slot = agents_[index];
    const NavAgentParams& p = slot.params;
    const float scale = slot.timeScale;
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    // Speed scales with the agent's clock and acceleration with its square. At a time scale of
    // 0.5, speed 3.5 becomes 1.75 and acceleration 8 becomes 2, so the agent covers the same
    // stretch in twice the time.
    params.maxSpeed = slot.stopped ? 0.f : p.speed * scale;
    params.maxAcceleration = p.acceleration * scale * scale;
    // Both ranges are given in agent radii: a factor of 12 on a radius of 0.5 looks 6 metres
    // around.
    params.collisionQueryRange = p.radius * settings_.neighbourRange;
    params.pathOptimizationRange = p.radius * settings_.pathOptimizationRange;
    params.separationWeight = settings_.separationWeight;
    unsigned char flags = 0;
    if (settings_.anticipateTurns) flags |= DT_CROWD_ANTICIPATE_TURNS;
    if (settings_.avoidance != NavAvoidanceQuality::None) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (settings_.separation) flags |= DT_CROWD_SEPARATION;
    if (settings_.optimizeVisibility) flags |= DT_CROWD_OPTIMIZE_VIS;
    if (settings_.optimizeTopology) flags |= DT_CROWD_OPTIMIZE_TOPO;
    params.updateFlags = flags;
    params.obstacleAvoidanceType = 0;
    // Filter 0 is also the one that the mesh searches here use, so snapping and path planning
    // accept the same polygons.
    params.queryFilterType = 0;
    crowd_->updateAgentParameters(static_cast<int>(index), &params);
}

// Detour's crowd has a fixed size: a larger one takes over every agent, in the same slot, with
// its path, motion and target. A path still being planned is asked for again.
bool NavCrowd::grow() {
    // With maxAgents at 100 the capacity goes from 64 to 100 rather than 128, and the next call
    // returns false because there is no more room to gain.
    const int capacity = std::min(settings_.maxAgents, 2 * capacity_);
    if (capacity <= capacity_) return false;
    std::unique_ptr<dtCrowd, CrowdDeleter> grown = makeCrowd(capacity);
    if (!grown) {
        logWarning("nav crowd: out of memory for ", capacity, " agents; the crowd stays at ", capacity_);
        return false;
    }
    for (int i = 0; i < capacity_; ++i) {
        const dtCrowdAgent& from = *crowd_->getAgent(i);
        // Growth follows a refused addAgent(), so every old slot is occupied. Detour takes the
        // first free slot, so adding the agents in order gives each its old index, which the ids
        // and agents_ depend on.
        if (grown->addAgent(from.npos, &from.params) != i) {
            logError("nav crowd: agent ", i, " did not keep its slot in the larger crowd; the crowd stays at ",
                     capacity_);
            return false;
        }
        dtCrowdAgent& to = *grown->getEditableAgent(i);
        to.state = from.state;
        to.partial = from.partial;
        // reset() sets the start and position of the corridor, setCorridor() its target and
        // polygons. Both are needed, because setCorridor() does not set the position.
        to.corridor.reset(from.corridor.getFirstPoly(), from.corridor.getPos());
        if (from.corridor.getPathCount() > 0)
            to.corridor.setCorridor(from.corridor.getTarget(), from.corridor.getPath(), from.corridor.getPathCount());
        to.topologyOptTime = from.topologyOptTime;
        to.desiredSpeed = from.desiredSpeed;
        dtVcopy(to.npos, from.npos);
        dtVcopy(to.dvel, from.dvel);
        dtVcopy(to.nvel, from.nvel);
        dtVcopy(to.vel, from.vel);
        std::copy(std::begin(from.cornerVerts), std::end(from.cornerVerts), std::begin(to.cornerVerts));
        std::copy(std::begin(from.cornerFlags), std::end(from.cornerFlags), std::begin(to.cornerFlags));
        std::copy(std::begin(from.cornerPolys), std::end(from.cornerPolys), std::begin(to.cornerPolys));
        to.ncorners = from.ncorners;
        to.targetState = from.targetState;
        // The pending request sits in the old crowd's path queue and is lost with it. Going back
        // to REQUESTING makes the new crowd plan again. An agent still waiting for a place in the
        // queue has nothing to lose and keeps its state.
        if (to.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) to.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
        to.targetRef = from.targetRef;
        dtVcopy(to.targetPos, from.targetPos);
        to.targetReplan = from.targetReplan;
        to.targetReplanTime = from.targetReplanTime;
    }
    // The old crowd is replaced only after every agent has been copied, so a failure above leaves
    // it working. From here on, pointers to its agents are dangling.
    crowd_ = std::move(grown);
    capacity_ = capacity;
    agents_.resize(static_cast<std::size_t>(capacity));
    return true;
}

// Checks the parameters, snaps the position to the mesh, takes a Detour slot and then fills the
// matching slot in agents_. Each failure is logged and returns a default id, with no agent added.
NavAgentId NavCrowd::addAgent(const glm::vec3& position, const NavAgentParams& params) {
    if (const std::string problem = paramsProblem(params); !problem.empty()) {
        logWarning("nav crowd: agent at ", describe(position), " not added: ", problem);
        return {};
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.f);
    if (!nearestOnMesh(position, placementExtents_, ref, nearest)) {
        logWarning("nav crowd: no navigation mesh near ", describe(position), "; the agent is not added");
        return {};
    }
    NavAgentParams accepted = params;
    if (accepted.radius > settings_.maxAgentRadius) {
        logWarning("nav crowd: agent radius ", params.radius, " is over the crowd's maxAgentRadius ",
                   settings_.maxAgentRadius, "; it walks with ", settings_.maxAgentRadius);
        accepted.radius = settings_.maxAgentRadius;
    }
    dtCrowdAgentParams initial{};
    // Detour gets only the body size at first. The remaining parameters follow from applyParams()
    // once the slot is filled.
    initial.radius = accepted.radius;
    initial.height = accepted.height;
    int index = crowd_->addAgent(&nearest.x, &initial);
    if (index < 0 && grow()) index = crowd_->addAgent(&nearest.x, &initial);
    if (index < 0) {
        logWarning("nav crowd: all ", settings_.maxAgents, " agents are in use; the agent at ", describe(position),
                   " is not added");
        return {};
    }
    // The reference is taken after the possible grow(), which resizes agents_ and would leave an
    // earlier one dangling.
    AgentSlot& slot = agents_[static_cast<std::size_t>(index)];
    // The generation outlives the reset of the slot; starting it over would let ids of earlier
    // agents match again.
    const std::uint32_t generation = slot.generation;
    slot = AgentSlot{};
    slot.generation = generation;
    slot.used = true;
    slot.params = accepted;
    applyParams(static_cast<std::uint32_t>(index));
    ++agentCount_;
    return NavAgentId{static_cast<std::uint32_t>(index), generation};
}

bool NavCrowd::removeAgent(NavAgentId agent) {
    AgentSlot* slot = findForChange(agent, "removeAgent");
    if (!slot) return false;
    crowd_->removeAgent(static_cast<int>(agent.slot));
    slot->used = false;
    // Moving the generation on makes all copies of the removed id invalid. At the top it wraps to
    // 1 and skips 0.
    slot->generation = slot->generation == UINT32_MAX ? 1 : slot->generation + 1;
    --agentCount_;
    return true;
}

// Snaps the target to the mesh, then either slides the end of the present path to it or asks
// Detour for a new one. A refused target leaves the previous destination in force.
bool NavCrowd::setDestination(NavAgentId agent, const glm::vec3& target) {
    AgentSlot* slot = findForChange(agent, "setDestination");
    if (!slot) return false;
    const float reach = settings_.destinationSearchDistance;
    const glm::vec3 extents(reach);
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.f);
    // The box reaches further at its corners than the allowed distance. With a reach of 2, a point
    // off by (1.9, 0, 1.9) lies inside the box but about 2.69 m away, so the distance is tested as
    // well.
    if (!nearestOnMesh(target, extents, ref, nearest) || glm::distance(target, nearest) > reach) {
        logWarning("nav crowd: agent ", agent.slot, ": destination ", describe(target), " is not within ", reach,
                   " m of the navigation mesh; refused");
        return false;
    }
    const dtCrowdAgent* current = crowd_->getAgent(static_cast<int>(agent.slot));
    // A small move of the goal can keep the path, but only while the agent is under way on a
    // finished path that reaches its target. This has to be decided before the slot's flags are
    // overwritten below.
    const bool slide = slot->hasDestination && !slot->arrived && current->targetState == DT_CROWDAGENT_TARGET_VALID &&
                       completePath(*current) &&
                       glm::distance(toVec(current->targetPos), nearest) <= settings_.retargetDistance;
    slot->hasDestination = true;
    slot->arrived = false;
    slot->destination = nearest;
    if (slide && slideDestination(agent.slot, ref, nearest)) return true;
    // Also reached when sliding was tried and failed; the new request replaces the corridor end
    // that the attempt may have moved.
    crowd_->requestMoveTarget(static_cast<int>(agent.slot), ref, &nearest.x);
    return true;
}

// Moves the end of the corridor without planning anew, which suits a target that shifts a little
// at a time. On false the corridor may already have changed, so the caller has to request a full
// path.
bool NavCrowd::slideDestination(std::uint32_t index, std::uint32_t ref, const glm::vec3& target) {
    dtCrowdAgent* agent = crowd_->getEditableAgent(static_cast<int>(index));
    if (!agent->corridor.moveTargetPosition(&target.x, query_.get(), crowd_->getFilter(0))) return false;
    // The end walks along the surface; a wall between old and new end leaves it short.
    if (agent->corridor.getLastPoly() != ref || dtVdist(agent->corridor.getTarget(), &target.x) > 0.01f) return false;
    // completePath() compares the corridor's last polygon with targetRef, so both have to name the
    // new end or the path would count as partial.
    agent->targetRef = ref;
    dtVcopy(agent->targetPos, agent->corridor.getTarget());
    // Keeps remainingDistance right until the next update recomputes the corners.
    if (agent->ncorners > 0 && (agent->cornerFlags[agent->ncorners - 1] & DT_STRAIGHTPATH_END))
        dtVcopy(&agent->cornerVerts[3 * (agent->ncorners - 1)], agent->targetPos);
    return true;
}

// Forgets the destination as well as the path. The agent's parameters, stopped flag and time scale
// stay as they are.
bool NavCrowd::resetPath(NavAgentId agent) {
    AgentSlot* slot = findForChange(agent, "resetPath");
    if (!slot) return false;
    crowd_->resetMoveTarget(static_cast<int>(agent.slot));
    slot->hasDestination = false;
    slot->arrived = false;
    return true;
}

// Stopping keeps the destination and the path. applyParams() sets the top speed to 0 while
// stopped, and on release the agent speeds up again from rest.
bool NavCrowd::setStopped(NavAgentId agent, bool stopped) {
    AgentSlot* slot = findForChange(agent, "setStopped");
    if (!slot) return false;
    slot->stopped = stopped;
    if (stopped) scaleMotion(*crowd_->getEditableAgent(static_cast<int>(agent.slot)), 0.f);
    applyParams(agent.slot);
    return true;
}

// The set is taken or refused as a whole: one bad value leaves the old parameters in place. Only a
// radius above the crowd's limit is corrected instead, and the slot then stores the corrected
// radius.
bool NavCrowd::setParams(NavAgentId agent, const NavAgentParams& params) {
    AgentSlot* slot = findForChange(agent, "setParams");
    if (!slot) return false;
    if (const std::string problem = paramsProblem(params); !problem.empty()) {
        logWarning("nav crowd: agent ", agent.slot, ": parameters refused: ", problem);
        return false;
    }
    slot->params = params;
    if (params.radius > settings_.maxAgentRadius) {
        logWarning("nav crowd: agent ", agent.slot, ": radius ", params.radius, " is over the crowd's maxAgentRadius ",
                   settings_.maxAgentRadius, "; it walks with ", settings_.maxAgentRadius);
        slot->params.radius = settings_.maxAgentRadius;
    }
    applyParams(agent.slot);
    return true;
}

bool NavCrowd::setSpeed(NavAgentId agent, float speed) {
    const AgentSlot* slot = find(agent);
    // The first lookup was silent. This second one fails as well, but logs the warning under
    // setSpeed's own name.
    if (!slot) return findForChange(agent, "setSpeed") != nullptr;
    NavAgentParams params = slot->params;
    params.speed = speed;
    return setParams(agent, params);
}

bool NavCrowd::setTimeScale(NavAgentId agent, float scale) {
    AgentSlot* slot = findForChange(agent, "setTimeScale");
    if (!slot) return false;
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        logWarning("nav crowd: agent ", agent.slot, ": time scale ", scale, " refused (must be >= 0)");
        return false;
    }
    // The agent's motion runs on its clock: what it does now, it does at the new pace.
    dtCrowdAgent& detour = *crowd_->getEditableAgent(static_cast<int>(agent.slot));
    // The stored velocities already contain the old scale, so only the ratio is applied: going
    // from 0.5 to 2 multiplies them by 4. From a scale of 0 there is no ratio to form, and the
    // agent starts from rest.
    scaleMotion(detour, slot->timeScale > 0.f ? scale / slot->timeScale : 0.f);
    slot->timeScale = scale;
    applyParams(agent.slot);
    return true;
}

// Places the agent anew without walking there. What Detour remembers about the old surroundings is
// cleared, and an unfinished journey is planned again from the new place.
bool NavCrowd::setPosition(NavAgentId agent, const glm::vec3& position) {
    AgentSlot* slot = findForChange(agent, "setPosition");
    if (!slot) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest(0.f);
    if (!nearestOnMesh(position, placementExtents_, ref, nearest)) {
        logWarning("nav crowd: agent ", agent.slot, ": no navigation mesh near ", describe(position),
                   "; it stays where it is");
        return false;
    }
    dtCrowdAgent& detour = *crowd_->getEditableAgent(static_cast<int>(agent.slot));
    // The corridor shrinks to the one polygon under the agent; the old polygons do not start at
    // the new position.
    detour.corridor.reset(ref, &nearest.x);
    detour.boundary.reset();
    dtVcopy(detour.npos, &nearest.x);
    scaleMotion(detour, 0.f);
    dtVset(detour.disp, 0.f, 0.f, 0.f);
    // Also brings back an agent that Detour had marked invalid, which update() relies on.
    detour.state = DT_CROWDAGENT_STATE_WALKING;
    // Corners and neighbours belong to the old position and would steer the agent wrongly until
    // they are recomputed.
    detour.ncorners = 0;
    detour.nneis = 0;
    detour.topologyOptTime = 0.f;
    detour.targetReplanTime = 0.f;
    if (slot->hasDestination && !slot->arrived) {
        dtPolyRef targetRef = 0;
        glm::vec3 snapped(0.f);
        // The destination is snapped again because the mesh may have changed since it was set, and
        // its polygon reference with it.
        if (nearestOnMesh(slot->destination, glm::vec3(settings_.destinationSearchDistance), targetRef, snapped))
            crowd_->requestMoveTarget(static_cast<int>(agent.slot), targetRef, &snapped.x);
    }
    return true;
}

glm::vec3 NavCrowd::position(NavAgentId agent) const {
    const dtCrowdAgent* detour = detourAgent(agent);
    return detour ? toVec(detour->npos) : glm::vec3(0.f);
}

glm::vec3 NavCrowd::velocity(NavAgentId agent) const {
    const dtCrowdAgent* detour = detourAgent(agent);
    return detour ? toVec(detour->vel) : glm::vec3(0.f);
}

std::optional<glm::vec3> NavCrowd::destination(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    if (!slot || !slot->hasDestination) return std::nullopt;
    // This is the point snapped to the mesh, not the one the caller passed. It stays available
    // after arrival, until resetPath() or a new destination.
    return slot->destination;
}

NavAgentParams NavCrowd::params(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    // Gives the values before time scaling and stopping, with the radius as limited to the crowd's
    // maximum.
    return slot ? slot->params : NavAgentParams{};
}

float NavCrowd::timeScale(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    return slot ? slot->timeScale : 0.f;
}

// When the target cannot be reached, Detour's corridor ends at the nearest polygon it found, so a
// last polygon other than the target's marks a partial path.
bool NavCrowd::completePath(const dtCrowdAgent& agent) const {
    return agent.corridor.getPathCount() > 0 && agent.corridor.getLastPoly() == agent.targetRef;
}

float NavCrowd::cornerDistance(const dtCrowdAgent& agent, bool& reachesEnd) const {
    // Detour keeps only the next few corners, so the last one is the path's end only if it carries
    // the end flag.
    reachesEnd = agent.ncorners > 0 && (agent.cornerFlags[agent.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (agent.ncorners == 0) {
        // Detour drops corners closer than a centimetre: none left means the agent is at the end.
        reachesEnd = true;
        return dtVdist(agent.npos, agent.corridor.getTarget());
    }
    // From (0, 0, 0) past corners (3, 0, 0) and (3, 0, 4) the sum is 3 + 4 = 7.
    float total = dtVdist(agent.npos, agent.cornerVerts);
    for (int i = 1; i < agent.ncorners; ++i)
        total += dtVdist(&agent.cornerVerts[3 * (i - 1)], &agent.cornerVerts[3 * i]);
    return total;
}

// Measures along the path where there is one. While the path is still being planned it gives the
// straight line to the destination, which can be shorter than the way there. Without a journey
// under way it gives 0, so 0 alone does not prove arrival; hasArrived() tells that.
float NavCrowd::remainingDistance(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    if (!slot || !slot->hasDestination || slot->arrived) return 0.f;
    const dtCrowdAgent& detour = *crowd_->getAgent(static_cast<int>(agent.slot));
    if (detour.targetState != DT_CROWDAGENT_TARGET_VALID) {
        if (!pending(detour.targetState)) return 0.f;
        return glm::distance(toVec(detour.npos), slot->destination);
    }
    bool reachesEnd = false;
    const float nearby = cornerDistance(detour, reachesEnd);
    if (reachesEnd) return nearby;
    // The corners Detour keeps do not reach the end: straighten the whole corridor.
    int count = 0;
    const dtPathCorridor& corridor = detour.corridor;
    const dtStatus status = query_->findStraightPath(detour.npos, corridor.getTarget(), corridor.getPath(),
                                                     corridor.getPathCount(), corners_.data(), nullptr, nullptr, &count,
                                                     kMaxCorners);
    // If straightening fails, the distance to the last known corner is returned, which is less
    // than the whole way.
    if (dtStatusFailed(status) || count == 0) return nearby;
    float total = 0.f;
    // The first point of the straight path is the agent's own position, so the sum needs no extra
    // leg from the agent to it.
    for (int i = 1; i < count; ++i) total += dtVdist(&corners_[3 * (i - 1)], &corners_[3 * i]);
    return total;
}

// True as soon as Detour has a path to follow, even a provisional one, so it can be true together
// with pathPending().
bool NavCrowd::hasPath(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    if (!slot || !slot->hasDestination || slot->arrived) return false;
    return walking(crowd_->getAgent(static_cast<int>(agent.slot))->targetState);
}

bool NavCrowd::pathPending(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    if (!slot || !slot->hasDestination || slot->arrived) return false;
    return pending(crowd_->getAgent(static_cast<int>(agent.slot))->targetState);
}

bool NavCrowd::pathPartial(NavAgentId agent) const {
    if (!hasPath(agent)) return false;
    // While planning goes on, the provisional path may stop short of the target, so this can be
    // true at first and turn false later.
    return !completePath(*crowd_->getAgent(static_cast<int>(agent.slot)));
}

bool NavCrowd::isStopped(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    return slot && slot->stopped;
}

bool NavCrowd::hasArrived(NavAgentId agent) const {
    const AgentSlot* slot = find(agent);
    return slot && slot->arrived;
}

// Clears Detour's target so that it stops steering and replanning, and halts the agent on the
// spot. hasDestination stays set, which keeps destination() answering while arrived shuts off the
// path queries.
void NavCrowd::arrive(std::uint32_t index) {
    crowd_->resetMoveTarget(static_cast<int>(index));
    scaleMotion(*crowd_->getEditableAgent(static_cast<int>(index)), 0.f);
    agents_[index].arrived = true;
}

void NavCrowd::update(float dt) {
    // The negated test turns away NaN along with zero and negative steps.
    if (!(dt > 0.f) || agentCount_ == 0) return;
    // Agents whose ground was carved away with no mesh in reach: put them back once there is.
    for (std::uint32_t i = 0; i < agents_.size(); ++i) {
        if (!agents_[i].used) continue;
        const dtCrowdAgent* detour = crowd_->getAgent(static_cast<int>(i));
        // Done before the crowd's step, so that an agent put back here already takes part in it.
        // One with no mesh in reach is tried again at the next update.
        if (detour->state == DT_CROWDAGENT_STATE_INVALID) {
            dtPolyRef ref = 0;
            glm::vec3 nearest(0.f);
            if (nearestOnMesh(toVec(detour->npos), placementExtents_, ref, nearest))
                setPosition(NavAgentId{i, agents_[i].generation}, nearest);
        }
    }
    crowd_->update(dt, nullptr);
    for (std::uint32_t i = 0; i < agents_.size(); ++i) {
        AgentSlot& slot = agents_[i];
        if (!slot.used || !slot.hasDestination || slot.arrived) continue;
        const dtCrowdAgent& detour = *crowd_->getAgent(static_cast<int>(i));
        // Reaching the end of a partial path is not arrival, because the destination itself still
        // lies elsewhere.
        if (detour.targetState != DT_CROWDAGENT_TARGET_VALID || !completePath(detour)) continue;
        bool reachesEnd = false;
        const float left = cornerDistance(detour, reachesEnd);
        // A stoppingDistance of 0 still stops the agent at 0.05 m, while one of 2 stops it at 2 m.
        // The distance counts only if the corners reach the path's end; otherwise a nearby corner
        // could pass for the goal.
        if (reachesEnd && left <= std::max(slot.params.stoppingDistance, kArrivalTolerance)) arrive(i);
    }
}

}  // namespace platform
