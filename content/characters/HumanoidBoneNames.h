#pragma once
#include <array>
#include <string_view>

namespace content {

// The names of a humanoid figure's bones. Clips key their tracks by these names and the Animator
// finds the bones by them below its object, so every figure and every clip must agree on them.
inline constexpr std::string_view kBonePelvis = "Base HumanPelvis";
inline constexpr std::string_view kBoneSpine = "Spine";
inline constexpr std::string_view kBoneHead = "Head";
inline constexpr std::string_view kBoneLeftUpperArm = "LeftUpperArm";
inline constexpr std::string_view kBoneRightUpperArm = "RightUpperArm";
inline constexpr std::string_view kBoneLeftLowerArm = "LeftLowerArm";
inline constexpr std::string_view kBoneRightLowerArm = "RightLowerArm";
inline constexpr std::string_view kBoneLeftUpperLeg = "LeftUpperLeg";
inline constexpr std::string_view kBoneRightUpperLeg = "RightUpperLeg";
inline constexpr std::string_view kBoneLeftLowerLeg = "LeftLowerLeg";
inline constexpr std::string_view kBoneRightLowerLeg = "RightLowerLeg";

/// All eleven, in the order of engine::HumanoidBones.
inline constexpr std::array<std::string_view, 11> kHumanoidBoneNames = {
    kBonePelvis,       kBoneSpine,        kBoneHead,         kBoneLeftUpperArm,
    kBoneRightUpperArm, kBoneLeftLowerArm, kBoneRightLowerArm, kBoneLeftUpperLeg,
    kBoneRightUpperLeg, kBoneLeftLowerLeg, kBoneRightLowerLeg};

}  // namespace content
