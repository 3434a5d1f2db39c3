#pragma once
// Reads and checks the JSON of an animator controller. Every problem is logged with the file,
// the place (layer, state, transition, event, condition) and the field; any problem refuses
// the whole controller.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimatorController.h"

namespace platform {

class AnimatorControllerParser {
public:
    // `out` arrives empty but for its name, which messages use as the file name.
    explicit AnimatorControllerParser(AnimatorController& out);

    bool parse(std::string_view text);

private:
    using Json = nlohmann::json;

    void readParameters(const Json& list);
    void readHumanoidBones(const Json& map);
    void readLayer(const Json& j, std::size_t index);
    void readState(const Json& j, const std::string& layerPlace, std::size_t index, AnimatorState& state);
    void readBlendTree(const Json& j, const std::string& statePlace, AnimatorState& state);
    void readMask(const Json& j, const std::string& place, AnimatorLayer& layer);
    void readEvent(const Json& j, const std::string& place, AnimationEvent& event);
    void readTransition(const Json& j, const std::string& place, AnimatorLayer& layer);
    bool readCondition(const Json& j, const std::string& place, AnimatorCondition& condition);

    bool isObject(const Json& j, const std::string& place);
    void checkFields(const Json& obj, std::initializer_list<std::string_view> known, const std::string& place);
    // Each returns false when the field is absent (an error too if `required`) or has a wrong value.
    bool readString(const Json& obj, const char* key, const std::string& place, bool required, std::string& out);
    bool readName(const Json& obj, const std::string& place, std::string& out);
    bool readBool(const Json& obj, const char* key, const std::string& place, bool& out);
    bool readNumber(const Json& obj, const char* key, const std::string& place, bool required,
                    double min, double max, double& out);
    bool readFloat(const Json& obj, const char* key, const std::string& place, bool required,
                   double min, double max, float& out);

    void error(const std::string& place, const std::string& problem);

    AnimatorController& out_;
    int errors_ = 0;
};

}  // namespace platform
