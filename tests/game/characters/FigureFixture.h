#pragma once
#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "content/characters/HumanoidRig.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "support/SceneFixture.h"

namespace characters_tests {

/// Records the clip events that reach its object, with the frame each arrived in.
struct EventRecorder final : engine::Component {
  std::vector<std::pair<long, std::string>> heard;
  void Listen(const std::string& message) {
    BindMessage(message, [this, message] { heard.emplace_back(Time().FrameCount(), message); });
  }
  int Count(const std::string& message) const {
    return static_cast<int>(std::count_if(heard.begin(), heard.end(), [&](const auto& h) { return h.second == message; }));
  }
};

/// The runner's look as the tests know it: every colour different, so a probe tells them apart.
inline content::HumanoidLook TestLook(float scale = 1.0f) {
  content::HumanoidLook look;
  look.jersey = engine::Rgba::FromBytes(30, 110, 240);
  look.jerseyTrim = engine::Rgba::FromBytes(255, 255, 255);
  look.pants = engine::Rgba::FromBytes(235, 235, 240);
  look.skin = engine::Rgba::FromBytes(200, 150, 110);
  look.helmet = engine::Rgba::FromBytes(250, 250, 250);
  look.faceGuard = engine::Rgba::FromBytes(90, 90, 100);
  look.pads = engine::Rgba::FromBytes(30, 110, 240);
  look.shoes = engine::Rgba::FromBytes(30, 30, 35);
  look.number = 22;
  look.scale = scale;
  return look;
}

/// One figure on a scene of its own, built under a root at the origin.
class FigureFixture : public testing_support::SceneFixture {
 protected:
  static constexpr int kBodyLayer = 9;
  /// Binary-exact frames, so clip times add up without rounding.
  static constexpr float kStep = 1.0f / 64.0f;

  content::HumanoidRig& Build(const content::HumanoidLook& look = TestLook()) {
    root = scene().CreateObject("Runner");
    rig = content::BuildHumanoid(scene(), root->transform(), look, kBodyLayer);
    return rig;
  }

  engine::Animator& Animate(std::shared_ptr<const engine::AnimatorController> controller) {
    recorder = rig.model->AddComponent<EventRecorder>();
    animator = rig.model->AddComponent<engine::Animator>();
    animator->controller = std::move(controller);
    return *animator;
  }

  void Frames(int count) { StepFrames(count, kStep); }

  /// Lowest and highest world height of every mesh drawn below `object`.
  static std::pair<float, float> HeightRange(const engine::GameObject& object) {
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Mat4 toWorld = renderer->gameObject().transform().LocalToWorldMatrix();
      for (const engine::Vec3& p : renderer->mesh->Positions()) {
        const float y = (toWorld * engine::Vec4(p, 1.0f)).y;
        low = std::min(low, y);
        high = std::max(high, y);
      }
    }
    return {low, high};
  }

  engine::GameObject* root = nullptr;
  content::HumanoidRig rig;
  engine::Animator* animator = nullptr;
  EventRecorder* recorder = nullptr;
};

}  // namespace characters_tests
