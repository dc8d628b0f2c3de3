#pragma once
#include <deque>
#include <functional>

#include "engine/camera/Camera.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"

/// A small pool of gem icons (this object's children) that fly from a point of the world, as
/// seen on screen, to their anchor on the canvas and report their arrival.
class UIGemPooling final : public engine::Component {
 public:
  static constexpr float kFlightRate = 4.0f;  // progress per game second: a quarter-second flight

  void Init();
  /// Sends the next idle gem from `gemWorldPos` to its anchor; `Callback` runs on arrival. With
  /// every gem in flight the request is dropped (with a warning).
  void DequeueGem(engine::Vec3 gemWorldPos, std::function<void()> Callback);
  engine::Routine MoveGem(engine::Ref<engine::RectTransform> gem, std::function<void()> Callback);
  std::size_t IdleGemCount() const { return gemsRectTransforms.size(); }

 protected:
  void Start() override { Init(); }

 private:
  std::deque<engine::Ref<engine::RectTransform>> gemsRectTransforms;
  engine::Ref<engine::Camera> mainCamera;
};
