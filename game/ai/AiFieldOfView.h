#pragma once
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "game/ai/AiBase.h"
#include "game/ai/AiState.h"

/// The chaser's sight: a trigger sphere of radius `SightRange` around it that reacts to the
/// runner's pelvis. Seeing him makes the action camera frame the chaser, sets the chase going,
/// may switch the pursuit to aim ahead of him, and starts a range check that requests the held
/// attack once he is close enough. After each attack the sphere shrinks to nothing and grows
/// back, so he has to be found again. Before its first frame it scatters its chaser around the
/// authored spot. Sits on the chaser's root next to AiBrain and AiFollow; LetGo destroys it.
class AiFieldOfView final : public AiBase {
 public:
  /// The tag of the runner's part that the sphere reacts to (exact, case-sensitive).
  static constexpr std::string_view PLAYER = "PlayerPelvis";
  /// World height the chaser is placed at before its first frame.
  static constexpr float kPlacementHeight = 2.6f;
  /// Below this absolute dot product of the two forward directions the chaser aims ahead.
  static constexpr float kEstimationDotThreshold = 0.68f;
  /// Look-ahead distance range when aiming ahead, world units along the runner's path.
  static constexpr float kEstimationMin = 15.0f;
  static constexpr float kEstimationMax = 20.0f;
  /// Progress per game second of the sphere's shrink and of its regrowth (0.2 s each).
  static constexpr float kRegainRate = 5.0f;

  // Authored
  /// Edge of the horizontal square around the authored spot the chaser is placed in, world units.
  float randomPlacementCubeSize = 0.0f;
  /// Radius of the sight sphere, world units.
  float SightRange = 10.0f;
  /// The sight sphere: a trigger on this object.
  engine::Ref<engine::SphereCollider> detectionCollider;
  /// The attack held ready; the brain draws it at creation and after every attack.
  AiActions MyAction = AiActions::JumpOnPlayer;

  /// Whether the chaser sees the runner.
  bool CanSeePlayer() const { return canSeePlayer; }
  /// Stores the sight flag and passes it to the brain (Chase for true, Idle for false).
  void SetCanSeePlayer(bool value);

  /// The look-ahead choice, then the range check of the held attack.
  void ChooseAction();
  /// The look-ahead choice: a chaser crossing the runner's line aims 15..20 units ahead of him.
  void ResetTimer();
  /// Shrinks the sight sphere to nothing and grows it back over about 0.4 s of game time.
  void ChangeFieldOfView();
  /// Range checks, one step per frame while the runner is seen: request the attack as soon as
  /// he is closer than AiData's start range, then end.
  engine::Routine CheckForJump();
  engine::Routine CheckForTackle();
  /// The shrink and regrowth; the radius ends at the last value written (up to a step short).
  engine::Routine RegainSight();

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("detectionCollider", detectionCollider);
  }

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine CheckRange(AiState attack);
  static bool IsRunner(const engine::Collider& other);
  /// Camera framing and the sight flag: the runner has been found.
  void StartSeeing();

  bool canSeePlayer = false;
};
