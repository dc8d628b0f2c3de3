#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RequiredRefs.h"
#include "engine/math/Vec.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Animator;
}
class PlayerAnimator;
class PlayerForward;

/// Owns the runner's ragdoll and carries out his failure. While he runs every bone, the pelvis
/// and the loose clothing are kinematic and the animation drives them; a failure stops his
/// animation, his moves and the path motion, tells the phase switcher and the level manager,
/// and then throws the skeleton away from the contact and the clothing off it. The ragdoll does
/// not get up again within the scene. Sits on the runner's top object.
class PlayerControls final : public engine::Component {
 public:
  static constexpr float kPelvisForceFactor = 0.7f;
  static constexpr float kBodyPartForceFactor = 0.5f;
  static constexpr float kClothForceFactor = 1.0f;
  static constexpr float kClothTorqueFactor = 50.0f;

  // Authored
  /// Loose pieces worn on the figure, each with a mesh collider that is a trigger while worn.
  std::vector<engine::Ref<engine::Rigidbody>> PlayerClothParts;
  /// The ragdoll's root bone.
  engine::Ref<engine::Rigidbody> Pelvis;
  /// The marker shown under the runner; hidden at failure.
  engine::Ref<engine::GameObject> PlayerIndicatorSprite;

  /// The body of every character joint at or below this object, in hierarchy order (built at
  /// creation; the pelvis, a root without a joint, is not among them).
  std::vector<engine::Ref<engine::Rigidbody>> BodyParts;

  /// The run is lost (`finalBoss`: by the boss's hand). `direction` is the throw, a unit vector
  /// away from the contact for a chaser, longer for the boss's tackle; impulses in newton
  /// seconds are (`direction` + up) times each part's factor. No guard: a second call throws
  /// the ragdoll again.
  void PlayerFail(engine::Vec3 direction, bool finalBoss);
  /// Makes every bone, the pelvis and the clothing kinematic, so the animation drives them.
  void DisableCharPhysics();
  /// Turns `rb` dynamic and gives it the impulse (`forceDirection` + up) x `forcePower`.
  void AddFailForce(engine::Rigidbody* rb, engine::Vec3 forceDirection, float forcePower);

  /// What the level's build must set before the scene wakes.
  void ListRequiredRefs(engine::RequiredRefs& refs) const override {
    refs.Need("Pelvis", Pelvis);
    refs.Need("PlayerIndicatorSprite", PlayerIndicatorSprite);
  }

 protected:
  void Awake() override;

 private:
  /// Takes a worn piece off the figure where it stands, makes its hull solid and spins and
  /// throws it.
  void ThrowClothing(engine::Rigidbody& piece, engine::Vec3 direction);
  /// The runner's animation controller; before PlayerAnimator has woken (both wake with the
  /// scene, in hierarchy order) the first Animator below it.
  engine::Animator* RunnerAnimator() const;

  engine::Ref<PlayerForward> playerForward;
  engine::Ref<PlayerAnimator> playerAnimator;
};
