#pragma once
// The animator's part of `gloam validate`: every controller file under animators/ must parse,
// and every Animator of a scene or template must name a controller that parses. A refused
// controller leaves its animators playing nothing, so it is a content error, not a warning.

#include <string>
#include <vector>

namespace platform {

class AnimatorValidation {
public:
    // The problems of one controller file, each "display: place: problem"; empty when it parses.
    static std::vector<std::string> problemsOf(const std::string& file, const std::string& display);
};

}  // namespace platform
