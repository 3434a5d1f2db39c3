#pragma once
// What the last frame cost the renderer, for benchmarks and the log.

#include <cstddef>

namespace platform {

struct RenderStats {
    std::size_t drawCalls = 0;       // every GL draw: meshes, shadow maps, full-screen passes, interface
    std::size_t meshBatches = 0;     // instanced mesh draws of the camera views
    std::size_t meshesDrawn = 0;     // objects in those batches
    std::size_t meshesCulled = 0;    // objects outside every camera's view
    std::size_t shadowMaps = 0;
    std::size_t pixelLights = 0;
    std::size_t simpleLights = 0;
    std::size_t interfaceDraws = 0;  // draws of pictures and texts
    int sceneWidth = 0;              // the 3D image before scaling to the target
    int sceneHeight = 0;
};

}  // namespace platform
