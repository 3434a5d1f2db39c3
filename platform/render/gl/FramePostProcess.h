#pragma once
// What post-processing one frame applies, gathered from the camera's post-processing layer and
// blur and from the enabled global volumes. Volumes apply in increasing priority, each by its
// weight: the first volume with an effect switched on brings it in at its weight, later ones
// blend their settings over it. A volume that is not global has no region to be inside of
// here, so it does not apply.

#include <vector>

#include "platform/render/PostProcessEffects.h"
#include "platform/render/PostProcessLayer.h"

namespace platform {

class Camera;
class PostProcessVolume;
class World;

class FramePostProcess {
public:
    void resolve(const World& world, const Camera& camera);

    // False without an enabled layer on the camera: the image goes out with no effect at all.
    bool layerEnabled = false;
    AntialiasingMode antialiasing = AntialiasingMode::None;
    BloomSettings bloom;
    VignetteSettings vignette;
    GrainSettings grain;
    ColorGradingSettings colorGrading;
    // The blur behind panels, in pixels of a 720-line image; 0 for none. It is independent of
    // the layer.
    float blurStrength = 0.f;

private:
    struct Entry {
        const PostProcessVolume* volume;
        std::size_t order;
    };
    std::vector<Entry> volumes_;
};

}  // namespace platform
