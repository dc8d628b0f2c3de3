#pragma once
#include "engine/core/Component.h"
#include "engine/math/FloatCurve.h"
#include "engine/math/Vec.h"
#include "engine/routine/Routine.h"

/// The jump of one spectator row ("RowSpec"): glides the row back to its rest position in 0.2 s
/// of game time, then sets its local height from a jump curve over curve time 0 to 10. Rows keep
/// their rest x and z throughout; the curve is the row's own local height, so the rows rest at a
/// local height of their curves' first and last value. The stand adds one to each of its rows.
class EnvWinAnimation final : public engine::Component {
 public:
  /// Return-to-rest progress per game second (0.2 s).
  static constexpr float kReturnRate = 5.0f;
  /// Curve time one jump covers.
  static constexpr float kJumpCurveLength = 10.0f;

  /// The row's local position as the jump writes it: rest x and z, y from the curve.
  engine::Vec3 tempHeight{0.0f};
  /// The row's rest position, local to its parent; read when the row is given its jump.
  engine::Vec3 origPos{0.0f};

  /// Cuts off whatever jump this row is doing and starts a new one along `jumpCurve` at `speed`
  /// curve time per game second. The curve is read where it is, never copied (a steady frame
  /// allocates nothing): it must outlive the jump, as the manager's curves outlive the scene.
  void StartJump(const engine::FloatCurve& jumpCurve, float speed);

  engine::Routine InitJump(const engine::FloatCurve& jumpCurve, float speed);
  engine::Routine jumpUpAndDown(const engine::FloatCurve& jumpCurve, float speed);

 protected:
  void Awake() override;
};
