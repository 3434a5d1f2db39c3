/*
 * Fills a controller from a file or from text and answers lookups by name on the result. load
 * reads the whole file and hands it to parse, which has AnimatorControllerParser fill a separate
 * controller and moves that over this one only when the parser reports no problem. The lookups
 * give a position in the matching list, or -1 when nothing matches.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/anim/AnimatorControllerParser.h"
#include "platform/core/Log.h"

namespace platform {

bool AnimatorController::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        clear();
        logError(path, ": cannot open the animator controller file; the controller stays empty");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

// The old contents go first, so refused text leaves nothing here but the name. The half-read
// parameters and layers stay in the local controller and end with it.
bool AnimatorController::parse(std::string_view text, std::string_view nameForMessages) {
    clear();
    AnimatorController parsed;
    parsed.name_ = std::string(nameForMessages);
    AnimatorControllerParser parser(parsed);
    if (!parser.parse(text)) {
        name_ = parsed.name_;
        return false;
    }
    *this = std::move(parsed);
    return true;
}

int AnimatorController::parameterIndex(std::string_view name) const {
    const auto it = parameterByName_.find(name);
    return it == parameterByName_.end() ? -1 : it->second;
}

int AnimatorController::layerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i].name == name) return int(i);
    }
    return -1;
}

// The layer is range-checked, so the -1 of a failed layerIndex can be passed straight in and gives
// -1 again.
int AnimatorController::stateIndex(int layer, std::string_view name) const {
    if (layer < 0 || layer >= int(layers_.size())) return -1;
    const auto& states = layers_[std::size_t(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return int(i);
    }
    return -1;
}

bool AnimatorController::isHuman() const {
    return std::any_of(humanoidBones_.begin(), humanoidBones_.end(), [](const std::string& s) { return !s.empty(); });
}

void AnimatorController::clear() {
    name_.clear();
    parameters_.clear();
    parameterByName_.clear();
    layers_.clear();
    eventCount_ = 0;
    for (auto& b : humanoidBones_) b.clear();
    model_.clear();
    boundModel_.reset();
}

}  // namespace platform
