#pragma once
#include "engine/math/Vec.h"
#include "game/core/Singleton.h"

/// Glides its object (a camera anchor) after the point the finger is drawing, on the field's
/// centre line, and sends its goal back to the start when a route is rejected.
class CameraFollowPath final : public VarnelUtility::Singleton<CameraFollowPath> {
 public:
  // Authored
  engine::Vec3 FollowTargetPos{0.0f};  // the goal on the field; its x is kept at 0
  engine::Vec3 offset{0.0f};           // added to the goal

  /// The goal goes back to where it was authored.
  void ResetCamera() { FollowTargetPos = resetTargetPos; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Vec3 resetTargetPos{0.0f};
};
