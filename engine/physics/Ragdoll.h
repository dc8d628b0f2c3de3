#pragma once
#include <span>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class CharacterJoint;
class Rigidbody;
class Transform;

/// One limb of a ragdoll: a bone that gets a body, a capsule from its origin to `tip`, and
/// (unless it is the root) a joint to the part it hangs from. All vectors are in the bone's local
/// space, lengths in its local units.
struct RagdollPart {
  Transform* bone = nullptr;
  /// The bone of the part this one hangs from (built earlier in the list); null for the root.
  Transform* joinedTo = nullptr;
  /// The end of the limb; the capsule runs from the bone's origin to here, along the bone axis
  /// nearest to this direction.
  Vec3 tip{0.0f, 0.3f, 0.0f};
  float radius = 0.1f;
  /// Kilograms.
  float mass = 1.0f;
  /// Per second, as Rigidbody::angularDrag.
  float angularDrag = 0.05f;
  /// The joint's twist axis; zero means along the limb, towards `tip`.
  Vec3 twistAxis{0.0f};
  Vec3 swingAxis{1.0f, 0.0f, 0.0f};
  /// Degrees, as in CharacterJoint. Both swing limits under 3 degrees make a hinge (knee, elbow).
  float lowTwistLimit = -20.0f;
  float highTwistLimit = 20.0f;
  float swing1Limit = 30.0f;
  float swing2Limit = 30.0f;
};

/// What BuildRagdoll made, in the order of the parts.
struct Ragdoll {
  std::vector<Rigidbody*> bodies;
  std::vector<CharacterJoint*> joints;
};

/// Turns a bone hierarchy into a ragdoll: a Rigidbody, a CapsuleCollider and a CharacterJoint per
/// part, jointed neighbours not colliding; the bodies resist rolling on the ground and sleep half
/// a second after they lie still. With `kinematic` the bodies start animated (the
/// transforms drive them) until switched to dynamic. A part without a bone, or joined to a bone
/// not built before it, is skipped or left unjoined with a warning.
Ragdoll BuildRagdoll(std::span<const RagdollPart> parts, bool kinematic = false);

/// The eleven bones of a humanoid: each limb bone's origin is its joint, and the next bone of the
/// limb starts where it ends.
struct HumanoidBones {
  Transform* pelvis = nullptr;
  Transform* spine = nullptr;  // child of pelvis
  Transform* head = nullptr;   // child of spine
  Transform* leftUpperArm = nullptr;  // children of spine
  Transform* rightUpperArm = nullptr;
  Transform* leftLowerArm = nullptr;  // children of the upper arms
  Transform* rightLowerArm = nullptr;
  Transform* leftUpperLeg = nullptr;  // children of pelvis
  Transform* rightUpperLeg = nullptr;
  Transform* leftLowerLeg = nullptr;  // children of the upper legs
  Transform* rightLowerLeg = nullptr;
};

/// Ragdoll parts for a humanoid facing the pelvis's +z: capsules from each bone to the next
/// (forearms, shins and the head as long as a proportion of the bone before them), thick by
/// `thickness` times the usual proportions, `totalMass` kilograms shared as a body's is; cone
/// joints at the spine, neck, shoulders and hips, hinges at the elbows and knees bending the
/// natural way. Pass the result to BuildRagdoll. Missing bones are left out.
std::vector<RagdollPart> HumanoidRagdollParts(const HumanoidBones& bones, float totalMass = 11.0f,
                                              float thickness = 1.0f);

}  // namespace engine
