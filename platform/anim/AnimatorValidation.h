#pragma once
// The animator's part of `gloam validate`: every controller file under animators/ must parse,
// and every Animator of a scene or template must name a controller that parses, whose model
// loads and has every clip and mask joint it names, and whose every event reaches a method of a
// component on the animator's object. A refused
// controller leaves its animators playing nothing, so it is a content error, not a warning.

#include <string>
#include <vector>

namespace platform {

class AnimatorController;

class AnimatorValidation {
public:
    // The problems of one controller file, each "display: place: problem"; empty when it parses,
    // and then `parsed`, when given, holds the controller.
    static std::vector<std::string> problemsOf(const std::string& file, const std::string& display,
                                               AnimatorController* parsed = nullptr);
};

}  // namespace platform
