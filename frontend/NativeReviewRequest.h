#pragma once
// Asks the platform for its in-app review prompt (after a marked level is cleared).

namespace platform {
class World;
}

namespace gloam {

class NativeReviewRequest {
public:
    // The prompt belongs to the world's application services; on the desktop nothing is shown.
    static void RequestReview(platform::World& world);
};

}  // namespace gloam
