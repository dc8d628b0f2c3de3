/*
 * Builds the data of an animation state machine and checks it for mistakes. Parameters are
 * referred to by name hash and states by index, and AddTransition resolves state names as it is
 * called, so states must be added before the transitions that name them. Bad references are stored
 * rather than refused; Problems later describes them in text. The rule for which condition fits
 * which parameter is shared with the Animator, so the report and the playback agree.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Animator.h"

namespace engine {
namespace {

// Marks a name that matched no state. Being negative, it fails the range check on targets and
// matches no playing state. It has to differ from kAnyState, or a transition from a misspelt state
// would apply everywhere.
constexpr int kUnknownState = -2;

int AddParameter(AnimatorController& controller, std::string name, AnimatorParameterType type, bool b, float f) {
  // The hash is taken before the name is moved from. Duplicate names are not refused here;
  // Problems reports them.
  const int hash = Animator::StringToHash(name);
  controller.parameters.push_back(AnimatorParameter{std::move(name), hash, type, b, f});
  return hash;
}

}  // namespace

bool ConditionFitsParameter(AnimatorCondition::Kind kind, AnimatorParameterType type) {
  switch (kind) {
    case AnimatorCondition::Kind::TriggerSet:
      return type == AnimatorParameterType::Trigger;
    case AnimatorCondition::Kind::BoolEquals:
      return type == AnimatorParameterType::Bool;
    case AnimatorCondition::Kind::FloatAbove:
    case AnimatorCondition::Kind::FloatBelow:
      return type == AnimatorParameterType::Float;
  }
  return false;
}

AnimatorCondition AnimatorCondition::Trigger(std::string_view parameter) {
  // The last two values are placeholders that this kind of condition does not read.
  return {Kind::TriggerSet, Animator::StringToHash(parameter), true, 0.0f};
}
AnimatorCondition AnimatorCondition::BoolEquals(std::string_view parameter, bool value) {
  return {Kind::BoolEquals, Animator::StringToHash(parameter), value, 0.0f};
}
AnimatorCondition AnimatorCondition::FloatAbove(std::string_view parameter, float threshold) {
  // The comparison is strict: with thresholds of 0.1 for both FloatAbove and FloatBelow, a value
  // of exactly 0.1 satisfies neither.
  return {Kind::FloatAbove, Animator::StringToHash(parameter), true, threshold};
}
AnimatorCondition AnimatorCondition::FloatBelow(std::string_view parameter, float threshold) {
  return {Kind::FloatBelow, Animator::StringToHash(parameter), true, threshold};
}

int AnimatorController::AddBool(std::string name, bool defaultValue) {
  return AddParameter(*this, std::move(name), AnimatorParameterType::Bool, defaultValue, 0.0f);
}
int AnimatorController::AddFloat(std::string name, float defaultValue) {
  return AddParameter(*this, std::move(name), AnimatorParameterType::Float, false, defaultValue);
}
int AnimatorController::AddTrigger(std::string name) {
  return AddParameter(*this, std::move(name), AnimatorParameterType::Trigger, false, 0.0f);
}

// Returns the new state's index, which can serve as defaultState. A null clip is allowed and makes
// a state of zero length.
int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
  states.push_back(AnimatorState{std::move(name), std::move(clip), speed});
  return static_cast<int>(states.size()) - 1;
}

// The returned reference points into the transitions list and may dangle after the next
// AddTransition, so add conditions and exit time before making another. Until it has one of these,
// the animator skips the transition.
AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to, float fadeSeconds) {
  AnimatorTransition transition;
  const int fromIndex = StateIndex(from);
  // An empty name or "Any" is taken as any state before the lookup counts, so a state that is
  // itself named "Any" cannot be a source by name.
  transition.from = from.empty() || from == "Any" ? AnimatorTransition::kAnyState
                                                  : (fromIndex >= 0 ? fromIndex : kUnknownState);
  const int toIndex = StateIndex(to);
  transition.to = toIndex >= 0 ? toIndex : kUnknownState;
  transition.fadeSeconds = fadeSeconds;
  transitions.push_back(std::move(transition));
  return transitions.back();
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states.size(); ++i) {
    // With duplicate names the first state added is found; later ones can be reached only by
    // index.
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into the parameter list, so adding a parameter may invalidate it.
const AnimatorParameter* AnimatorController::FindParameter(int hash) const {
  for (const AnimatorParameter& parameter : parameters) {
    if (parameter.hash == hash) return &parameter;
  }
  return nullptr;
}

// Only describes problems and changes nothing. The Animator logs each text when it binds the
// controller and then plays on with fallbacks, such as state 0 for a bad default.
std::vector<std::string> AnimatorController::Problems() const {
  std::vector<std::string> problems;
  const int stateCount = static_cast<int>(states.size());
  if (stateCount == 0) problems.push_back("the controller has no states");
  // Tested only when there are states, so an empty controller gives one message instead of two.
  if (stateCount > 0 && (defaultState < 0 || defaultState >= stateCount)) {
    problems.push_back("default state " + std::to_string(defaultState) + " does not exist");
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    // Comparing only with earlier entries reports each clashing pair once. A clash is either a
    // repeated name or two names with the same hash, and lookups then find the earlier parameter.
    for (std::size_t j = 0; j < i; ++j) {
      if (parameters[i].hash == parameters[j].hash) {
        problems.push_back("parameters \"" + parameters[j].name + "\" and \"" + parameters[i].name +
                           "\" share one key");
      }
    }
  }
  for (const AnimatorState& state : states) {
    // Written as a negation so that a NaN length is reported too.
    if (state.clip && state.clip->loop && !(state.clip->lengthSeconds > 0.0f)) {
      problems.push_back("state \"" + state.name + "\" loops a clip of no length; it plays once");
    }
    if (!state.cycleOffsetParameter.empty()) {
      const AnimatorParameter* offset = FindParameter(Animator::StringToHash(state.cycleOffsetParameter));
      if (!offset || offset->type != AnimatorParameterType::Float) {
        problems.push_back("state \"" + state.name + "\" takes its cycle offset from \"" + state.cycleOffsetParameter +
                           "\", which is no float parameter; it begins at its clip's start");
      }
    }
  }
  for (std::size_t i = 0; i < transitions.size(); ++i) {
    const AnimatorTransition& t = transitions[i];
    const std::string which = "transition " + std::to_string(i);
    // Any-state is a valid source though it is no index, so it is excluded before the range check.
    if (t.from != AnimatorTransition::kAnyState && (t.from < 0 || t.from >= stateCount)) {
      problems.push_back(which + " leaves a state that does not exist");
    }
    if (t.to < 0 || t.to >= stateCount) problems.push_back(which + " leads to a state that does not exist");
    if (t.conditions.empty() && !t.hasExitTime) {
      problems.push_back(which + " has neither conditions nor an exit time");
    }
    // All conditions must hold together, so a single bad one is enough to keep the transition from
    // firing.
    for (const AnimatorCondition& condition : t.conditions) {
      const AnimatorParameter* parameter = FindParameter(condition.parameterHash);
      if (!parameter) {
        problems.push_back(which + " tests a parameter the controller lacks; it never fires");
      } else if (!ConditionFitsParameter(condition.kind, parameter->type)) {
        problems.push_back(which + " tests \"" + parameter->name + "\" as the wrong kind; it never fires");
      }
    }
  }
  return problems;
}

}  // namespace engine
