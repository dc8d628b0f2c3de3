#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/SceneSystem.h"

// Renderer: this is where to find what to draw in a scene, without walking the objects:
// scene.FindSystem<RenderRegistry>() (null: nothing to draw). Each list holds the live renderers
// of one kind (enabled, on an object active in hierarchy), in the order they became live; the
// lists change only while components are enabled or disabled, never while you draw.
// Canvases are not listed here: the UI keeps its own list (CanvasRegistry), so render components
// never depend on the UI.

namespace engine {

class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class TextMesh;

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

  /// Components call these from OnEnable and OnDisable; adding twice or removing an absent one
  /// does nothing.
  void Add(MeshRenderer& r) { AddTo(meshes_, &r); }
  void Remove(MeshRenderer& r) { std::erase(meshes_, &r); }
  void Add(SpriteRenderer& r) { AddTo(sprites_, &r); }
  void Remove(SpriteRenderer& r) { std::erase(sprites_, &r); }
  void Add(LineRenderer& r) { AddTo(lines_, &r); }
  void Remove(LineRenderer& r) { std::erase(lines_, &r); }
  void Add(TextMesh& r) { AddTo(texts_, &r); }
  void Remove(TextMesh& r) { std::erase(texts_, &r); }
  void Add(ParticleSystem& r) { AddTo(particles_, &r); }
  void Remove(ParticleSystem& r) { std::erase(particles_, &r); }

  /// Simulates the live particle systems by `clock.DeltaTime()` game seconds.
  FrameStages Stages() const override { return {FrameStage::Particles}; }
  void RunStage(FrameStage stage, const Clock& clock) override;

  /// The registry of `scene`, made if needed: how components register in OnEnable.
  static RenderRegistry& Of(Scene& scene);
  /// The registry of `scene` if it exists: how components leave in OnDisable (never makes one).
  static RenderRegistry* FindIn(Scene& scene);

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }

  std::vector<MeshRenderer*> meshes_;
  std::vector<SpriteRenderer*> sprites_;
  std::vector<LineRenderer*> lines_;
  std::vector<TextMesh*> texts_;
  std::vector<ParticleSystem*> particles_;
  std::vector<ParticleSystem*> simulating_;  // the particle stage's copy of particles_
};

}  // namespace engine
