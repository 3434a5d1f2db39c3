#pragma once
// What one crowd agent is: its body and how it moves. Metres, metres per second (squared).

namespace platform {

struct NavAgentParams {
    float radius = 0.5f;
    float height = 1.8f;
    float speed = 3.5f;
    float acceleration = 8.f;
    // The agent stops and has arrived once its path to the destination is this short.
    float stoppingDistance = 0.f;
};

}  // namespace platform
