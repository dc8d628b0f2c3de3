#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays an AnimatorController on the bones below its object. Each animation stage (game time)
/// it takes at most one transition, advances the playing clips, writes the bones' local poses
/// (cross-fading during a transition) and queues the clip events passed, which the
/// AnimationSystem then sends to this object's components. A disabled animator neither poses nor
/// fires events, and keeps its state and parameters for when it is enabled again.
///
/// Parameters are keyed by StringToHash(name); setting or reading one the controller lacks does
/// nothing (reads give false or 0). Bones are found by name at or below this object the first
/// time a clip needs them; a missing bone is reported once and skipped.
class Animator final : public Component {
 public:
  // Authored
  /// The logic to play; replacing it restarts this animator in the new one's default state with
  /// its default parameter values.
  std::shared_ptr<const AnimatorController> controller;
  /// Playback rate of everything this animator plays (clips and fades); negative plays as 0.
  float speed = 1.0f;

  /// The stable parameter key of `name` (32-bit FNV-1a), the same on every run and platform.
  static int StringToHash(std::string_view name);

  /// Sets a bool or float parameter by name or key; takes effect at the next animation stage.
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  void SetBool(int hash, bool value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetFloat(int hash, float value);
  /// Sets a trigger: it stays set until a transition that tests it fires (and consumes it) or
  /// ResetTrigger clears it.
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  void ResetTrigger(int hash);
  /// Current values (false or 0 for parameters the controller lacks or of another kind).
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  bool GetBool(int hash) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  float GetFloat(int hash) const;
  /// True while the trigger is set and not yet consumed.
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  bool IsTriggerSet(int hash) const;
  /// True when the controller defines a parameter with this key.
  bool HasParameter(int hash) const;

  /// Jumps to the named state at once, without a fade, at `normalizedTime` (0 = its start; the
  /// state's cycle offset is not added); false (with a warning) when the controller has no such
  /// state.
  bool Play(std::string_view stateName, float normalizedTime = 0.0f);
  /// Name of the state playing (the one being faded to during a transition); empty without one.
  std::string_view CurrentStateName() const;
  /// Time in the current state over its clip's length, loops counted (1.25: a quarter into the
  /// second pass); a non-looping clip stops at 1, a state without a clip reads 1.
  float NormalizedTime() const;
  /// True while cross-fading into the current state.
  bool IsInTransition() const { return fade_.active; }

  /// An event passed during Advance, to be sent once poses are done. It holds its clip, so the
  /// message stays readable even if a receiver swaps the controller meanwhile.
  struct FiredEvent {
    std::shared_ptr<const AnimationClip> clip;
    std::size_t eventIndex = 0;
    /// The message to send; valid as long as this record.
    std::string_view Message() const { return clip->events[eventIndex].message; }
  };
  /// Animation-stage side: runs one step of `gameDeltaSeconds`, writes poses, and appends the
  /// events passed to `fired`. Does nothing while this animator is not live.
  void Advance(float gameDeltaSeconds, std::vector<FiredEvent>& fired);

 protected:
  void Awake() override;

 private:
  struct BoneBinding {
    std::string name;
    Ref<Transform> bone;
    Vec3 restPosition{0.0f};
    Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  struct Playback {
    int state = -1;
    double seconds = 0.0;       // time in the state, loops counted (clip seconds)
    bool fromStart = true;      // the next advance includes events at exactly time 0
  };
  struct Fade {
    bool active = false;
    Playback from;
    float elapsed = 0.0f;
    float duration = 0.0f;
  };
  // One bone's sampled pose on one side of a fade; empty channels are not animated there.
  struct PoseChannels {
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
  };

  bool EnsureController();
  void ResetToDefaults();
  int ParameterIndex(int hash) const;
  void SetValue(int hash, AnimatorParameterType type, float value);
  bool ConditionHolds(const AnimatorCondition& condition) const;
  bool TryTransitions();
  void BeginState(int state, double seconds, float fadeSeconds);
  void AdvancePlayback(Playback& playback, double clipSeconds, std::vector<FiredEvent>& fired) const;
  double StateLength(int state) const;
  float NormalizedTime(const Playback& playback) const;
  double ClipTime(const Playback& playback) const;
  /// Where `state` begins when entered: its cycle offset parameter's value (wrapped to 0..1)
  /// times its clip's length; 0 without one.
  double CycleOffsetSeconds(int state) const;
  const std::vector<int>& BindingsFor(int state);
  int BindBone(const std::string& name);
  void WritePoses();
  /// WritePoses outside a fade.
  void WriteSteadyPose(const std::vector<int>& bones);

  const AnimatorController* boundController_ = nullptr;
  std::vector<float> values_;  // per controller parameter: bool/trigger as 0 or 1, float as is
  Playback current_;
  Fade fade_;
  bool entryOffsetPending_ = false;  // the default state still takes its cycle offset
  std::vector<BoneBinding> bindings_;
  std::vector<std::vector<int>> stateBindings_;  // per state, per track: index into bindings_
  std::vector<bool> stateBound_;
  // WritePoses' scratch, kept between frames so a steady pose allocates nothing.
  std::vector<PoseChannels> toPose_;
  std::vector<PoseChannels> fromPose_;
  std::vector<int> touched_;
};

}  // namespace engine
