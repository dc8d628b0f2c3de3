#pragma once
#include "engine/math/Vec.h"

namespace content {

// Where each bone of a figure sits in its parent at scale 1 (about 1.8 units tall, feet at
// y = 0, facing +z, +x to his right). The builder places the bones from these and the clips
// solve their leg poses against the same lengths, so a figure and its clips always agree.
// Arms and legs hang straight down in the rest pose.
namespace proportions {

inline constexpr engine::Vec3 kPelvis{0.0f, 0.97f, 0.0f};          // in the model
inline constexpr engine::Vec3 kSpine{0.0f, 0.15f, 0.0f};           // in the pelvis
inline constexpr engine::Vec3 kHead{0.0f, 0.40f, 0.0f};            // in the spine: the neck
inline constexpr engine::Vec3 kRightShoulder{0.23f, 0.36f, 0.0f};  // in the spine
inline constexpr engine::Vec3 kRightHip{0.105f, -0.04f, 0.0f};     // in the pelvis
inline constexpr float kUpperArm = 0.29f;  // shoulder to elbow
inline constexpr float kLowerArm = 0.27f;  // elbow to the middle of the hand
inline constexpr float kUpperLeg = 0.45f;  // hip to knee
inline constexpr float kLowerLeg = 0.40f;  // knee to ankle
/// The ankle's height over the sole when the foot stands flat.
inline constexpr float kAnkleHeight = 0.08f;
inline constexpr float kHeadRadius = 0.12f;

/// The left-side counterpart of a right-side offset.
constexpr engine::Vec3 Mirrored(engine::Vec3 right) { return {-right.x, right.y, right.z}; }

}  // namespace proportions
}  // namespace content
