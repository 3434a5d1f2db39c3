#pragma once
// A named value of an animator controller that code sets and transitions test.

#include <string>

namespace platform {

enum class AnimatorParameterKind { Bool, Int, Float, Trigger };

constexpr const char* animatorParameterKindName(AnimatorParameterKind kind) {
    switch (kind) {
        case AnimatorParameterKind::Bool: return "bool";
        case AnimatorParameterKind::Int: return "int";
        case AnimatorParameterKind::Float: return "float";
        case AnimatorParameterKind::Trigger: return "trigger";
    }
    return "?";
}

// "a bool", "an int": for messages.
constexpr const char* animatorParameterKindArticle(AnimatorParameterKind kind) {
    return kind == AnimatorParameterKind::Int ? "an" : "a";
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    // Only the field of the parameter's kind is used; a trigger starts as defaultBool.
    bool defaultBool = false;
    int defaultInt = 0;
    float defaultFloat = 0.0f;
};

}  // namespace platform
