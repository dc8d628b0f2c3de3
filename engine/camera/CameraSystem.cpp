#include "engine/camera/CameraSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/time/Clock.h"

namespace engine {
namespace {

int Depth(const Transform* t) {
  int depth = 0;
  for (; t->Parent(); t = t->Parent()) ++depth;
  return depth;
}

std::size_t SiblingIndex(const Transform& t, const Scene& scene) {
  const std::vector<Transform*>& siblings = t.Parent() ? t.Parent()->Children() : scene.Objects().RootTransforms();
  return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), &t) - siblings.begin());
}

std::size_t ComponentIndex(const Component& c) {
  const auto& components = c.gameObject().Components();
  return static_cast<std::size_t>(std::find_if(components.begin(), components.end(),
                                               [&](const auto& owned) { return owned.get() == &c; }) -
                                  components.begin());
}

// True when `a` comes before `b` in a walk of the scene's hierarchy (parents before children,
// siblings in order, components in order), found without walking the scene.
bool ComesBefore(const Component& a, const Component& b, const Scene& scene) {
  const Transform* x = &a.transform();
  const Transform* y = &b.transform();
  if (x == y) return ComponentIndex(a) < ComponentIndex(b);
  int dx = Depth(x), dy = Depth(y);
  for (; dx > dy; --dx) {
    x = x->Parent();
    if (x == y) return false;  // b's object is an ancestor of a's
  }
  for (; dy > dx; --dy) {
    y = y->Parent();
    if (y == x) return true;
  }
  while (x->Parent() != y->Parent()) {
    x = x->Parent();
    y = y->Parent();
  }
  return SiblingIndex(*x, scene) < SiblingIndex(*y, scene);
}

}  // namespace

void CameraSystem::Add(Camera& camera) {
  if (std::find(lenses_.begin(), lenses_.end(), &camera) == lenses_.end()) lenses_.emplace_back(&camera);
}

void CameraSystem::Remove(Camera& camera) {
  std::erase_if(lenses_, [&](const Ref<Camera>& lens) { return !lens || lens == &camera; });
}

Camera* CameraSystem::MainCamera() const {
  Camera* main = nullptr;
  bool mainTagged = false;
  for (const Ref<Camera>& lens : lenses_) {
    Camera* camera = lens.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    const bool tagged = camera->gameObject().CompareTag("MainCamera");
    if (!main || (tagged && !mainTagged) || (tagged == mainTagged && ComesBefore(*camera, *main, scene_))) {
      main = camera;
      mainTagged = tagged;
    }
  }
  return main;
}

void CameraSystem::Register(VirtualCamera& camera) { cameras_.emplace_back(&camera); }
void CameraSystem::Register(CameraTargetGroup& group) { groups_.emplace_back(&group); }

void CameraSystem::AddActivationListener(const Object& owner, ActivationListener listener) {
  listeners_.push_back(Listener{owner.LifeToken(), std::move(listener)});
}

VirtualCamera* CameraSystem::PickLive() const {
  VirtualCamera* best = nullptr;
  for (const Ref<VirtualCamera>& ref : cameras_) {
    VirtualCamera* camera = ref.Get();
    if (!camera || !camera->IsActiveAndEnabled()) continue;
    if (!best || camera->Priority() > best->Priority() ||
        (camera->Priority() == best->Priority() && camera->ClaimOrder() > best->ClaimOrder())) {
      best = camera;
    }
  }
  return best;
}

void CameraSystem::RunStage(FrameStage /*stage*/, const Clock& clock) {
  const float dt = clock.DeltaTime();
  std::erase_if(cameras_, [](const Ref<VirtualCamera>& camera) { return !camera; });
  std::erase_if(groups_, [](const Ref<CameraTargetGroup>& group) { return !group; });
  std::erase_if(listeners_, [](const Listener& listener) { return listener.ownerLife.expired(); });

  // Groups first: cameras aim at their centres and frame their spheres.
  for (const Ref<CameraTargetGroup>& group : groups_) {
    if (group->IsActiveAndEnabled()) group->Refresh();
  }
  const Runtime::Screen& screen = scene_.runtime().screen;
  const float aspect =
      screen.width > 0 && screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
  // Every live camera keeps its view current, so a blend towards one starts from where it really is.
  for (const Ref<VirtualCamera>& camera : cameras_) {
    if (camera->IsActiveAndEnabled()) camera->UpdateState(dt, aspect);
  }

  Camera* main = Camera::Main(scene_);
  VirtualCamera* previous = live_.Get();
  VirtualCamera* next = PickLive();
  const bool changed = next != previous;
  if (changed) {
    live_ = next;
    CameraBlendSettings settings = defaultBlend;
    if (next && next->blendInSeconds) settings.seconds = *next->blendInSeconds;
    if (next && hasShown_ && settings.seconds > 0.0f) {
      // From what the main camera shows now; a blend that is cut short is left from that frozen
      // view, since the camera it came from is no longer the whole picture.
      CameraState shown = output_;
      if (main) shown = CameraState{main->transform().Position(), main->transform().Rotation(), main->fieldOfView};
      blend_ = Blend{true, blend_.active ? nullptr : previous, shown, 0.0f, settings};
    } else {
      blend_.active = false;
    }
  } else if (blend_.active) {
    blend_.elapsed += dt;
  }
  if (!next) return;

  if (blend_.active) {
    VirtualCamera* from = blend_.from.Get();
    if (from && from->IsActiveAndEnabled()) blend_.fromState = from->State();
    const float progress = blend_.elapsed / blend_.settings.seconds;
    output_ = BlendCameraStates(blend_.fromState, next->State(), ApplyEase(blend_.settings.ease, progress));
    if (progress >= 1.0f) blend_.active = false;
  } else {
    output_ = next->State();
  }
  hasShown_ = true;
  if (main) {
    main->transform().SetPosition(output_.position);
    main->transform().SetRotation(output_.rotation);
    main->fieldOfView = output_.fieldOfView;
  }

  if (!changed) return;
  // A copy: listeners may subscribe others, and the camera they are told about may go meanwhile.
  const std::vector<Listener> listeners = listeners_;
  const Ref<VirtualCamera> liveRef(next);
  const Ref<VirtualCamera> previousRef(previous);
  for (const Listener& listener : listeners) {
    if (listener.ownerLife.expired() || !liveRef) continue;
    listener.call(*liveRef, previousRef.Get());
  }
}

}  // namespace engine
