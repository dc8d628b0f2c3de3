#pragma once
#include <cstdint>
#include <optional>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraFollowStage;
class CameraNoiseStage;
class CameraOrbitStage;

/// A view the main camera can take. Of all live virtual cameras the one with the highest
/// priority is shown (ties: the one enabled or given a new priority most recently); changing
/// which one that is makes the CameraSystem blend the main camera over and notify listeners.
///
/// Each camera stage it works out its view from its own transform and its stages, which are
/// plain components on the same object (fetch them with GetComponent, keep them as Refs):
/// - CameraFollowStage: position = follow target + follow offset (turned by a CameraOrbitStage);
///   the camera's transform is moved there.
/// - look-at: the camera turns its transform to face `lookAt`; when that object carries a
///   CameraTargetGroup, the lens also widens (up to `maxFieldOfView`) until the group's bounding
///   sphere fits the view, in both directions of the screen.
/// - CameraNoiseStage: a shake added to the view it hands on, not to its transform.
/// Without follow stage or look-at target the camera shows its transform's own pose.
class VirtualCamera final : public Component {
 public:
  // Authored
  /// What the follow stage follows; may be empty or outlive its object (then ignored).
  Ref<Transform> follow;
  /// What the camera faces; may be a CameraTargetGroup's object.
  Ref<Transform> lookAt;
  /// Vertical field of view, degrees: the lens used, and the narrowest when framing a group.
  float fieldOfView = 60.0f;
  /// Widest the lens may open to frame a target group, degrees.
  float maxFieldOfView = 110.0f;
  /// When set, world units top to bottom that the narrowest lens shows at the look-at target's
  /// distance, instead of `fieldOfView`: a camera pulled back narrows its lens so that what it
  /// looks at keeps its size on screen (never wider than `fieldOfView`).
  std::optional<float> framedHeight;
  /// Game seconds in which the point looked at and the lens, on a critically damped spring,
  /// close most of the gap to what the look-at target asks for; 0 follows at once. The point is
  /// eased as an offset from the follow target, so a look-at target that moves with it is not
  /// lagged: what is eased is a group's centre or size jumping as members come and go.
  float lookAtDamping = 0.0f;
  /// Game seconds the main camera takes to blend over when this camera goes live (0 cuts);
  /// unset: the camera system's `defaultBlend`. For a camera that must catch up with something
  /// fast, which a long blend from a still view would lose.
  std::optional<float> blendInSeconds;

  /// Higher shows first; 0 until set.
  int Priority() const { return priority_; }
  /// Sets the priority; a change counts as the most recent claim for the ties rule.
  void SetPriority(int priority);
  /// True while the camera system shows this camera (blending towards it counts).
  bool IsLive() const;

  /// The stage components on this object, or null (same as GetComponent<...>()).
  CameraFollowStage* FollowStage() const;
  CameraOrbitStage* OrbitStage() const;
  CameraNoiseStage* NoiseStage() const;

  /// The view as of the last camera stage (shake included).
  const CameraState& State() const { return state_; }
  /// Camera-system side: the order of the latest claim (enable or priority change).
  std::uint64_t ClaimOrder() const { return claimOrder_; }
  /// Camera-system side: works out this stage's view, `gameDeltaSeconds` after the last, for a
  /// screen of width / height `aspect`.
  void UpdateState(float gameDeltaSeconds, float aspect);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Claim();

  int priority_ = 0;
  std::uint64_t claimOrder_ = 0;
  CameraState state_;
  // Where the follow stage had the camera last stage; damping starts afresh once this lapses.
  bool hasFollowed_ = false;
  Vec3 followedPosition_{0.0f};
  // The eased point looked at (from the follow target, when there is one) and lens, while
  // `lookAtDamping` eases them.
  bool hasAimed_ = false;
  Vec3 aimedOffset_{0.0f};
  float aimedFieldOfView_ = 60.0f;
  Vec3 aimVelocity_{0.0f};
  float fovVelocity_ = 0.0f;
};

}  // namespace engine
