#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Raycast.h"

class PlayerForward;

/// The runner's border probe: every frame a ray from his object straight ahead, `borderOffset`
/// long, tells PlayerForward whether a border lies in front of him (`OnEdge`). Sits next to
/// PlayerForward.
class MoveRestrics final : public engine::Component {
 public:
  // Authored
  /// The probe's length, world units.
  float borderOffset = 1.0f;
  /// The layers that count as a border.
  std::uint32_t Mask = 0;

  /// The last probe's hit, if it met a border. Its collider pointers hold only during the frame
  /// of the probe.
  std::optional<engine::RaycastHit> rayHit;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<PlayerForward> playerForward;
};
