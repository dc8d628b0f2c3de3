/*
 * Turns the crowd and effects tuning into one VfxManager and two particle systems, checking values
 * as it reads them. The jump speeds and curves are checked first and copied into the manager, so a
 * bad crowd value throws before either particle system is created. Both systems then go through
 * the same builder, which differs only by object name, parent and the tuning key it reads.
 */
#include "content/stadium/StadiumVfx.h"

#include <string>

#include "engine/platform/MessageText.h"
#include "engine/render/ParticleSystem.h"

namespace content {

namespace {

/// `key` of the effect `effect` ("speed"): [low, high] with 0 <= low <= high.
engine::ParticleRange ReadRange(const Tuning& tuning, const std::string& effect, const char* key) {
  const engine::Vec2 range = tuning.Vec2(key);
  // Written as a negated test so that a NaN at either end is refused too. [2, 1] throws, while [2,
  // 2] passes as a range of one value.
  if (!(range.x <= range.y) || range.x < 0.0f) {
    throw TuningError(tuning.FileName() + ": key \"stadium.vfx." + effect + "." + key +
                      "\" must be [low, high] with 0 <= low <= high");
  }
  return {range.x, range.y};
}

/// A particle system under `parent` from one particle object of the tuning file; idle until
/// played.
engine::ParticleSystem* BuildParticles(engine::Scene& scene, const char* name, engine::Transform* parent,
                                       const Tuning& vfx, const std::string& effect) {
  const Tuning tuning = vfx.Child(effect);
  engine::GameObject* object = scene.CreateObject(name, parent);
  object->transform().localPosition = tuning.Vec3("offset");
  auto* particles = object->AddComponent<engine::ParticleSystem>();
  particles->playOnAwake = false;
  particles->looping = tuning.Bool("looping");
  particles->duration = tuning.Float("duration", 0.05, 60.0);
  particles->emissionRate = tuning.Float("rate", 0.0f, 1000.0f);
  const int burst = tuning.Int("burst", 0, 1000);
  // A burst of n is emitted at time 0 of the run; with 0 the list stays as the component made it.
  if (burst > 0) particles->bursts = {engine::ParticleBurst{0.0f, burst}};
  particles->startSpeed = ReadRange(tuning, effect, "speed");
  particles->startLifetime = ReadRange(tuning, effect, "lifetime");
  particles->startSize = ReadRange(tuning, effect, "size");
  particles->endSizeScale = tuning.Float("endSizeScale", 0.0f, 10.0f);
  particles->startColor = tuning.Color("color");
  particles->gravity = tuning.Vec3("gravity");
  particles->coneAngle = tuning.Float("coneAngle", 0.0f, 180.0f);
  particles->shapeRadius = tuning.Float("radius", 0.0f, 20.0f);
  particles->maxParticles = tuning.Int("maxParticles", 1, 10000);
  return particles;
}

}  // namespace

VfxManager* BuildVfxManager(engine::Scene& scene, const Tuning& crowd, const Tuning& vfx, engine::Transform& runner) {
  engine::GameObject* object = scene.CreateObject("VfxManager");
  auto* manager = object->AddComponent<VfxManager>();
  const engine::Vec2 speeds = crowd.Vec2("jumpSpeed");
  // Stricter than ReadRange: a low of 0 is refused here, so [0, 3] throws and [2, 2] passes.
  if (!(speeds.x > 0.0f && speeds.x <= speeds.y)) {
    throw TuningError(crowd.FileName() + ": key \"stadium.crowd.jumpSpeed\" must be [low, high] with 0 < low <= high");
  }
  manager->MinspecsJumpSpeed = speeds.x;
  manager->MaxspecsJumpSpeed = speeds.y;
  const nlohmann::json& curves = crowd.Raw("jumpCurves");
  if (!curves.is_object() || curves.empty()) {
    throw TuningError(crowd.FileName() + ": key \"stadium.crowd.jumpCurves\" must name at least one curve");
  }
  const Tuning curveTuning = crowd.Child("jumpCurves");
  // The JSON object iterates sorted by key, so the curves' indices in the manager follow their
  // names, not their order in the file.
  for (const auto& [name, keys] : curves.items()) {
    engine::FloatCurve curve = curveTuning.Curve(name);
    // The rows rest at local height 0 and a jump is the curve's height itself.
    if (curve.Keys().empty() || curve.Keys().front().value != 0.0f || curve.Keys().back().value != 0.0f) {
      // The comparison is exact: a curve whose last key is 0.01 is refused.
      throw TuningError(crowd.FileName() + ": key " + engine::QuoteForMessage("stadium.crowd.jumpCurves." + name) +
                        " must start and end at 0");
    }
    manager->spectatorsJumpCurve.push_back(std::move(curve));
  }

  manager->ballCollectionVfx = BuildParticles(scene, "BallCollectionVfx", &object->transform(), vfx, "ballCollection");
  // Parented to the runner, so the tuned offset is measured in the runner's space, whereas the
  // burst's is measured from the manager's object.
  manager->speedVfx = BuildParticles(scene, "SpeedVfx", &runner, vfx, "speed");
  return manager;
}

}  // namespace content
