#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/camera/CameraState.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Ease.h"

namespace engine {

class Camera;
class CameraTargetGroup;
class Object;
class Scene;
class VirtualCamera;

/// How the main camera moves from one live virtual camera to the next.
struct CameraBlendSettings {
  /// Game seconds; 0 cuts.
  float seconds = 2.0f;
  Ease ease = Ease::InOutSine;
};

/// The scene's camera brain, run in the camera stage (after LateUpdate), on game time:
/// refreshes the target groups, works out every live virtual camera's view, picks the live one
/// (highest priority; ties: the latest claim), blends the main camera (Camera::Main) from the
/// view it showed to the new one when that changes (over the new camera's `blendInSeconds`, or
/// `defaultBlend`), writes the main camera's pose and field of
/// view, and then tells listeners (new live, previous). With no live virtual camera the main
/// camera is left alone. Made on first use by `Scene::GetSystem<CameraSystem>()`.
class CameraSystem final : public SceneSystem {
 public:
  explicit CameraSystem(Scene& scene) : scene_(scene) {}

  // Authored
  CameraBlendSettings defaultBlend;

  /// Hears each change of live camera: (the new live camera, the previous one or null).
  using ActivationListener = std::function<void(VirtualCamera& live, VirtualCamera* previous)>;
  /// Adds a listener that lapses when `owner` is deleted (pass the subscribing component).
  void AddActivationListener(const Object& owner, ActivationListener listener);

  /// The camera shown (or being blended to), or null.
  VirtualCamera* LiveCamera() const { return live_.Get(); }
  bool IsLive(const VirtualCamera& camera) const { return live_.Get() == &camera; }
  /// True while the main camera is on its way from the previous view to the live camera's.
  bool IsBlending() const { return blend_.active; }
  /// The view given to the main camera in the last camera stage.
  const CameraState& OutputState() const { return output_; }

  /// Virtual cameras and target groups call these once, when they wake; entries lapse when
  /// their component is deleted.
  void Register(VirtualCamera& camera);
  void Register(CameraTargetGroup& group);
  /// Cameras join in OnEnable and leave in OnDisable; adding twice or removing an absent one
  /// does nothing.
  void Add(Camera& camera);
  void Remove(Camera& camera);
  /// The main camera among the live ones (see Camera::Main), or null.
  Camera* MainCamera() const;

  /// A fresh, ever-growing number for a virtual camera's claim to ties.
  std::uint64_t NextClaimOrder() { return ++claims_; }

  FrameStages Stages() const override { return {FrameStage::Cameras}; }
  void RunStage(FrameStage stage, const Clock& clock) override;

 private:
  struct Blend {
    bool active = false;
    Ref<VirtualCamera> from;  // followed while it lives and is live; else `fromState` stays
    CameraState fromState;
    float elapsed = 0.0f;
    CameraBlendSettings settings;
  };
  struct Listener {
    std::weak_ptr<const void> ownerLife;
    ActivationListener call;
  };

  VirtualCamera* PickLive() const;

  Scene& scene_;
  std::vector<Ref<Camera>> lenses_;  // the live Cameras, in the order they became live
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<CameraTargetGroup>> groups_;
  std::vector<Listener> listeners_;
  Ref<VirtualCamera> live_;
  Blend blend_;
  CameraState output_;
  bool hasShown_ = false;  // the first live camera is cut to, there being nothing to blend from
  std::uint64_t claims_ = 0;
};

}  // namespace engine
