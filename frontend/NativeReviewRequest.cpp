/*
 * Forwards the request to the world's Application service and returns no result to the caller.
 */
#include "frontend/NativeReviewRequest.h"

#include "platform/app/Application.h"
#include "platform/core/World.h"

namespace gloam {

void NativeReviewRequest::RequestReview(platform::World& world) {
    world.service<platform::Application>().requestReview();
}

}  // namespace gloam
