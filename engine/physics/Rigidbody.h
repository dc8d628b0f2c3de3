#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsLink.h"

namespace engine {

struct BodyRecord;

/// How AddForce and AddTorque read their vector.
enum class ForceMode {
  /// Newtons (newton metres for torque), acting over the next step.
  Force,
  /// Metres per second squared (radians for torque) over the next step, whatever the mass.
  Acceleration,
  /// Newton seconds, at once: the velocity changes by impulse / mass.
  Impulse,
  /// Metres per second (radians for torque), at once, whatever the mass.
  VelocityChange,
};

/// Puts its object under the physics world's control. A dynamic body is moved by gravity, forces
/// and contacts, and its pose is written back to the transform after each step; a kinematic one
/// follows its transform and pushes dynamic bodies aside. Its colliders are those on its object
/// and on child objects without a body of their own; its centre of mass is at their centre.
/// Registers with the scene's PhysicsWorld while live.
class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // Authored. Direct writes take effect at the next step; the setters below act at once.
  /// Kilograms; values below 1e-7 (and NaN) are raised to 1e-7.
  float mass = 1.0f;
  /// Per second: after each step the velocity is multiplied by 1 / (1 + drag * dt).
  float drag = 0.0f;
  /// Per second, the same for the angular velocity.
  float angularDrag = 0.05f;
  bool useGravity = true;
  /// Follows its transform; forces and contacts do not move it.
  bool isKinematic = false;
  /// Shows the body between its last two steps on frames that fall between steps.
  bool interpolate = false;
  /// Radians per second the body may spin at most (a small, light piece given a big torque
  /// would otherwise spin thousands of times a second and bounce off whatever it touches).
  float maxAngularVelocity = 50.0f;
  /// Metres: how hard the ground resists the body rolling over it or turning on the spot where
  /// it touches (scaled by the other side's friction, as friction is). 0 rolls freely: a capsule
  /// limb or a helmet lying on the turf would rock and roll on for seconds.
  float rollingFriction = 0.0f;
  /// Seconds the body must lie still (under the world's sleeping speeds) before it may sleep;
  /// a group of touching or jointed bodies sleeps when all of its members may. Values from
  /// 0.02 to 2 (the physics engine's own delay, kept as the default); others count as 2.
  float sleepDelay = 2.0f;
  /// Radians per second under which the body counts as still for sleeping (at most 10; others
  /// count as 0.1, the world's own). A jointed body's solver keeps its parts trembling a little.
  float sleepTurnSpeed = 0.1f;

  /// Changes the mass at once (a body not built yet takes it when it is built); the velocity is kept.
  void SetMass(float kilograms);
  /// Drags from the next step on (negative and NaN count as 0).
  void SetDrag(float perSecond);
  void SetAngularDrag(float perSecond);
  /// Switches gravity on or off for this body at once.
  void SetUseGravity(bool useGravity);
  /// Switches between kinematic and dynamic at once. A body turning dynamic starts from its
  /// transform's pose at rest; one turning kinematic loses its velocity.
  void SetKinematic(bool kinematic);
  /// Interpolation from this frame on.
  void SetInterpolate(bool interpolate);

  /// Metres per second, world space. Reads the state as it stands: a body added this frame and
  /// not yet built reports the velocity it was given.
  Vec3 Velocity() const;
  /// Sets the velocity of a dynamic body (a kinematic one ignores it). Non-finite values are
  /// refused with a warning.
  void SetVelocity(Vec3 metresPerSecond);
  /// Radians per second about the world axes.
  Vec3 AngularVelocity() const;
  /// Sets the spin of a dynamic body, up to `maxAngularVelocity`.
  void SetAngularVelocity(Vec3 radiansPerSecond);
  /// Pushes the body at its centre of mass (see ForceMode). Kinematic bodies ignore forces;
  /// non-finite values are refused with a warning.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Turns the body about its centre of mass; the effect goes through its inertia (except for
  /// Acceleration and VelocityChange) and stops at `maxAngularVelocity`.
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// True when the physics world has put the body to sleep (it lies still).
  bool IsSleeping() const;
  /// Wakes a sleeping body.
  void WakeUp();
  /// True while the body is live and registered with its scene's physics world.
  bool IsSimulated() const { return link_.record != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsRegistry;  // writes the link and the carried motion

  void Leave();
  /// Lets the world build what waits and take this body's settings; false outside a world.
  bool Prepare();
  void ApplySettingsIfBuilt();
  /// The Bullet body when there is one.
  const BodyRecord* Built() const;

  PhysicsLink<BodyRecord> link_;
  // Held while the body has no Bullet body and handed over when it gets one.
  CarriedMotion carried_;
};

}  // namespace engine
