#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Trigger };

/// A named input of a controller. Animators key it by `hash` (Animator::StringToHash(name)).
struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  /// Starting value of a Bool (and Trigger: set or not) parameter.
  bool defaultBool = false;
  float defaultFloat = 0.0f;
};

/// One test on a parameter; a transition fires when all of its conditions hold.
struct AnimatorCondition {
  enum class Kind {
    TriggerSet,  ///< the trigger is set (the transition that fires consumes it)
    BoolEquals,  ///< the bool equals `boolValue`
    FloatAbove,  ///< the float is greater than `threshold`
    FloatBelow,  ///< the float is less than `threshold`
  };
  Kind kind = Kind::TriggerSet;
  int parameterHash = 0;
  bool boolValue = true;
  float threshold = 0.0f;

  /// Conditions on the parameter named `parameter` (keyed by Animator::StringToHash).
  static AnimatorCondition Trigger(std::string_view parameter);
  static AnimatorCondition BoolEquals(std::string_view parameter, bool value);
  static AnimatorCondition FloatAbove(std::string_view parameter, float threshold);
  static AnimatorCondition FloatBelow(std::string_view parameter, float threshold);
};

/// True when a condition of `kind` can test a parameter of `type` (triggers, bools, floats).
bool ConditionFitsParameter(AnimatorCondition::Kind kind, AnimatorParameterType type);

/// A state plays one clip (or none: an empty state poses nothing and counts as finished).
struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip = nullptr;
  /// Playback rate of the clip in this state; negative rates play as 0.
  float speed = 1.0f;
  /// Name of a float parameter (0..1, wrapped) that sets how far into its clip the state begins,
  /// read each time it is entered: characters sharing a controller then do not move in step.
  /// Empty: the state begins at the clip's start.
  std::string cycleOffsetParameter = {};
};

/// A move from state `from` (an index, or kAnyState for every state) to state `to`, with a
/// cross-fade of `fadeSeconds` of game time. It fires when every condition holds and, if it has
/// an exit time, once the source state's normalised time (loops counted: 1.5 is halfway through
/// the second pass) has reached `exitTime`. A transition without conditions needs an exit time.
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions = {};
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float fadeSeconds = 0.0f;
  /// For any-state transitions: may restart the state it leads to. Off by default, since a bool
  /// condition would otherwise restart the state every frame.
  bool canTransitionToSelf = false;
};

/// Authored animation logic: parameters, states and transitions. Shared (by shared_ptr) between
/// every character that uses it; the per-character values live in each Animator.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters = {};
  std::vector<AnimatorState> states = {};
  std::vector<AnimatorTransition> transitions = {};
  /// The state every animator starts in.
  int defaultState = 0;

  /// Adds a parameter; returns its key (Animator::StringToHash(name)).
  int AddBool(std::string name, bool defaultValue = false);
  int AddFloat(std::string name, float defaultValue = 0.0f);
  int AddTrigger(std::string name);
  /// Adds a state; returns its index.
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f);
  /// Adds a transition between the named states ("" or "Any" for every state as the source);
  /// returns it for further authoring (valid until the next transition is added). Unknown
  /// names are reported by Problems().
  AnimatorTransition& AddTransition(std::string_view from, std::string_view to, float fadeSeconds = 0.0f);

  /// Index of the state named `name`, or -1.
  int StateIndex(std::string_view name) const;
  /// The parameter with that hash, or null.
  const AnimatorParameter* FindParameter(int hash) const;
  /// What is wrong with this controller, one line per fault (empty when sound): bad state
  /// indices, conditions on missing or mistyped parameters, transitions that could never or
  /// would always fire, clashing parameter hashes, clips of no length that loop, cycle offsets
  /// read from a missing or non-float parameter.
  std::vector<std::string> Problems() const;
};

}  // namespace engine
