/*
 * Translates between humanoid bones and text in two ways. Joint names from a model are matched
 * loosely: the name is lowercased, a side marker is taken off, separators are dropped, and what
 * remains is looked up in an alias table that gives a left and a right bone. The bones' own names
 * are matched exactly against a table indexed by the enumeration, which serves both directions.
 */
#include "platform/anim/HumanBone.h"

#include <array>
#include <cctype>
#include <string>

namespace platform {
namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, kHumanBoneCount> kNames = {
    "Hips", "Spine", "Chest", "UpperChest", "Neck", "Head", "Jaw", "LeftEye", "RightEye",
    "LeftShoulder", "LeftUpperArm", "LeftLowerArm", "LeftHand",
    "RightShoulder", "RightUpperArm", "RightLowerArm", "RightHand",
    "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "LeftToes",
    "RightUpperLeg", "RightLowerLeg", "RightFoot", "RightToes",
};

enum class Side { None, Left, Right };

// Equal left and right mark a bone of the body's middle, and the lookup uses that to decide
// whether a side is required.
struct Alias {
    std::string_view name;
    HumanBone left;
    HumanBone right;
};

// Names without side, case or separators; a bone with no side has it twice.
constexpr Alias kAliases[] = {
    {"hips", HumanBone::Hips, HumanBone::Hips}, {"pelvis", HumanBone::Hips, HumanBone::Hips},
    {"hip", HumanBone::Hips, HumanBone::Hips},
    {"spine", HumanBone::Spine, HumanBone::Spine}, {"spine01", HumanBone::Spine, HumanBone::Spine},
    {"spine1", HumanBone::Chest, HumanBone::Chest}, {"spine02", HumanBone::Chest, HumanBone::Chest},
    {"chest", HumanBone::Chest, HumanBone::Chest},
    {"spine2", HumanBone::UpperChest, HumanBone::UpperChest}, {"spine03", HumanBone::UpperChest, HumanBone::UpperChest},
    {"upperchest", HumanBone::UpperChest, HumanBone::UpperChest},
    {"neck", HumanBone::Neck, HumanBone::Neck}, {"neck01", HumanBone::Neck, HumanBone::Neck},
    {"head", HumanBone::Head, HumanBone::Head}, {"jaw", HumanBone::Jaw, HumanBone::Jaw},
    {"eye", HumanBone::LeftEye, HumanBone::RightEye},
    {"shoulder", HumanBone::LeftShoulder, HumanBone::RightShoulder}, {"clavicle", HumanBone::LeftShoulder, HumanBone::RightShoulder},
    {"upperarm", HumanBone::LeftUpperArm, HumanBone::RightUpperArm}, {"arm", HumanBone::LeftUpperArm, HumanBone::RightUpperArm},
    {"lowerarm", HumanBone::LeftLowerArm, HumanBone::RightLowerArm}, {"forearm", HumanBone::LeftLowerArm, HumanBone::RightLowerArm},
    {"hand", HumanBone::LeftHand, HumanBone::RightHand}, {"wrist", HumanBone::LeftHand, HumanBone::RightHand},
    {"upperleg", HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg}, {"upleg", HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg},
    {"thigh", HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg},
    {"lowerleg", HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg}, {"leg", HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg},
    {"calf", HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg}, {"shin", HumanBone::LeftLowerLeg, HumanBone::RightLowerLeg},
    {"foot", HumanBone::LeftFoot, HumanBone::RightFoot}, {"ankle", HumanBone::LeftFoot, HumanBone::RightFoot},
    {"toes", HumanBone::LeftToes, HumanBone::RightToes}, {"toe", HumanBone::LeftToes, HumanBone::RightToes},
    {"toebase", HumanBone::LeftToes, HumanBone::RightToes}, {"ball", HumanBone::LeftToes, HumanBone::RightToes},
};

bool isSeparator(char c) { return c == '.' || c == '_' || c == '-' || c == ' '; }

// The size test is strict, so a name that is nothing but the marker, such as "left", is not cut
// down to an empty key.
bool startsWith(const std::string& s, std::string_view p) { return s.size() > p.size() && s.compare(0, p.size(), p) == 0; }
bool endsWith(const std::string& s, std::string_view p) {
    return s.size() > p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

}  // namespace

// The steps depend on their order: one-letter sides need the separators still in place, whole-word
// sides are sought after they are gone. "upperarm_l" loses "_l" and becomes "upperarm" on the
// left; "mixamorig:LeftForeArm" becomes "leftforearm", then "forearm" on the left, which is
// LeftLowerArm.
std::optional<HumanBone> humanBoneFromJointName(std::string_view name) {
    // A namespace such as "mixamorig:" says nothing about the bone.
    if (const auto colon = name.rfind(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    std::string lower;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (const char c : name) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));

    // A lone "l" or "r" counts as a side only where a separator sets it apart, so "ball" stays whole.
    Side side = Side::None;
    // Only the two ends of the name are tried, and the first hit stops the search, so at most one
    // marker is removed.
    for (const char* sep : {".", "_", "-", " "}) {
        const std::string s(sep);
        if (endsWith(lower, s + "l")) side = Side::Left, lower.resize(lower.size() - 2);
        else if (endsWith(lower, s + "r")) side = Side::Right, lower.resize(lower.size() - 2);
        else if (startsWith(lower, "l" + s)) side = Side::Left, lower.erase(0, 2);
        else if (startsWith(lower, "r" + s)) side = Side::Right, lower.erase(0, 2);
        if (side != Side::None) break;
    }
    // Digits stay in the key: "spine_01" becomes "spine01" and maps to Spine, while "spine1" maps
    // to Chest.
    std::string key;
    for (const char c : lower) {
        if (!isSeparator(c)) key.push_back(c);
    }
    // Skipped when a letter already gave the side. "hand_left" arrives here as "handleft" and
    // leaves as "hand".
    if (side == Side::None) {
        if (startsWith(key, "left")) side = Side::Left, key.erase(0, 4);
        else if (startsWith(key, "right")) side = Side::Right, key.erase(0, 5);
        else if (endsWith(key, "left")) side = Side::Left, key.resize(key.size() - 4);
        else if (endsWith(key, "right")) side = Side::Right, key.resize(key.size() - 5);
    }
    for (const Alias& alias : kAliases) {
        if (alias.name != key) continue;
        const bool sided = alias.left != alias.right;
        // A side must be present exactly when the bone has one: "hand" alone and "left_head" both
        // give no bone rather than a guess.
        if (sided != (side != Side::None)) return std::nullopt;
        // With no side the left entry is returned, which for a middle bone equals the right one.
        return side == Side::Right ? alias.right : alias.left;
    }
    return std::nullopt;
}

std::string_view humanBoneName(HumanBone bone) {
    const auto i = std::size_t(bone);
    // A value outside the enumeration, even a negative one, fails this test after the unsigned
    // cast and yields an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view();
}

// Case and spelling must match exactly, so "lefthand" finds nothing here. The index is cast
// straight to the bone, so kNames must keep the enumeration's order.
std::optional<HumanBone> humanBoneFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return HumanBone(i);
    }
    return std::nullopt;
}

}  // namespace platform
