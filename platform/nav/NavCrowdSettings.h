#pragma once
// How a NavCrowd steers: these are its performance levers. With the defaults, 1,000 agents
// chasing the player over the 200 m horde level cost 2 to 3 ms per update on one core; the
// setup of Detour's demo (better avoidance, twice the neighbour range, topology passes, a new
// plan for every new destination) about 1.6 times that. bench/nav measures each lever.

namespace platform {

enum class NavAvoidanceQuality {
    None,    // agents only push each other apart
    Low,     // 11 velocity samples per agent
    Medium,  // 22
    High,    // 45
};

struct NavCrowdSettings {
    // The most agents the crowd takes (Detour's limit); it grows to this as agents join.
    int maxAgents = 65535;
    // Largest agent radius the crowd takes; it sizes the neighbour grid and the search that puts
    // agents on the mesh.
    float maxAgentRadius = 1.f;
    // Other agents and walls are looked for within this many agent radii. Detour steers by the
    // six nearest neighbours at most, so a short range mostly saves the search and the wall
    // queries around each agent.
    float neighbourRange = 6.f;
    NavAvoidanceQuality avoidance = NavAvoidanceQuality::Low;
    bool separation = true;
    float separationWeight = 2.f;
    // Cut corners of the path the agent can see past (a surface ray per agent and update).
    bool optimizeVisibility = true;
    // Within this many agent radii.
    float pathOptimizationRange = 30.f;
    // Re-plan the path's first polygons against the mesh now and then (one agent per update).
    bool optimizeTopology = false;
    bool anticipateTurns = true;
    // A new destination this close to the current one (metres) moves the end of the current
    // path along the mesh instead of planning a new path: agents chasing a moving target re-plan
    // only when it has moved away.
    float retargetDistance = 1.f;
    // A destination farther than this from the mesh is refused.
    float destinationSearchDistance = 2.f;
};

}  // namespace platform
