#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/SceneSystem.h"

// Renderer: this is where to find what to draw in a scene, without walking the objects:
// scene.FindSystem<RenderRegistry>() (null: nothing to draw). Each list holds the live renderers
// of one kind (enabled, on an object active in hierarchy); the lists change only while components
// are enabled or disabled, never while you draw. Joining and leaving cost the same however long
// the list (a scene builds and tears down thousands of renderers): each renderer keeps its place
// in its list, and one that leaves hands its place to the list's last. So mesh, sprite, line and
// text lists are in no order that means anything; particle systems keep the order they became
// live, since their simulation draws random numbers in that order.
// Canvases are not listed here: the UI keeps its own list (CanvasRegistry), so render components
// never depend on the UI.

namespace engine {

class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class TextMesh;

/// A renderer's place in its registry's list (a member `renderSlot_` of each renderer kind, which
/// befriends the registry); only the registry reads or writes it.
class RenderSlot {
  friend class RenderRegistry;
  static constexpr std::size_t kNone = ~std::size_t{0};
  std::size_t index_ = kNone;
};

/// The per-scene lists of live renderers, and the stage that simulates particles: it steps
/// every live ParticleSystem in the particles stage by the frame's game delta (so particles freeze at
/// time scale 0 and slow with it).
class RenderRegistry final : public SceneSystem {
 public:
  explicit RenderRegistry(Scene& /*scene*/) {}

  /// The live renderers of each kind; pointers valid until the next enable or disable.
  const std::vector<MeshRenderer*>& MeshRenderers() const { return meshes_; }
  const std::vector<SpriteRenderer*>& SpriteRenderers() const { return sprites_; }
  const std::vector<LineRenderer*>& LineRenderers() const { return lines_; }
  const std::vector<TextMesh*>& TextMeshes() const { return texts_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

  /// Components call these from OnEnable and OnDisable, in constant time (a particle system's
  /// removal: in time of those after it); adding twice or removing an absent one does nothing.
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(SpriteRenderer& r);
  void Remove(SpriteRenderer& r);
  void Add(LineRenderer& r);
  void Remove(LineRenderer& r);
  void Add(TextMesh& r);
  void Remove(TextMesh& r);
  void Add(ParticleSystem& r);
  void Remove(ParticleSystem& r);

  /// Simulates the live particle systems by `clock.DeltaTime()` game seconds.
  FrameStages Stages() const override { return {FrameStage::Particles}; }
  void RunStage(FrameStage stage, const Clock& clock) override;

  /// The registry of `scene`, made if needed: how components register in OnEnable.
  static RenderRegistry& Of(Scene& scene);
  /// The registry of `scene` if it exists: how components leave in OnDisable (never makes one).
  static RenderRegistry* FindIn(Scene& scene);

 private:
  template <class T>
  static bool Holds(const std::vector<T*>& list, const T* item);
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item);
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T* item);

  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<LineRenderer*> lines_;
  std::vector<TextMesh*> texts_;
  std::vector<ParticleSystem*> particles_;
  std::vector<ParticleSystem*> simulating_;  // the particle stage's copy of particles_
};

}  // namespace engine
