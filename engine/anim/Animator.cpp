/*
 * Runs a controller's state machine for one object and turns the result into local bone poses and
 * fired clip events. Setters only store values; Advance does the work in a fixed order: bind the
 * controller, try one transition, move the playback clocks, sample and write poses, then close a
 * finished fade. The bound controller, the parameter values and the per-state bone lists are
 * parallel tables addressed by index, so they are rebuilt together whenever a different controller
 * is found. The entry points that change playback or values pass through EnsureController first,
 * while const readers cannot bind and handle a pending swap themselves.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// A very short looping clip under a long frame could pass its events thousands of times in one
// step; nobody wants more than this many passes' worth at once.
constexpr double kMaxPassesPerStep = 64.0;

// Depth-first search that tests an object before its children, so with duplicate names the first
// in that order wins, and the root itself can match. Null when the whole subtree lacks the name.
Transform* FindBelow(Transform& root, std::string_view name) {
  if (root.gameObject().name == name) return &root;
  for (Transform* child : root.Children()) {
    if (Transform* found = FindBelow(*child, name)) return found;
  }
  return nullptr;
}

// Written as a positive test so that NaN, which fails every comparison, also becomes 0.
float NonNegative(float rate) { return rate > 0.0f ? rate : 0.0f; }

}  // namespace

// The arithmetic is unsigned because it must wrap at 32 bits. Keys may be negative: an empty name
// gives 2166136261, which becomes -2128831035 as an int.
int Animator::StringToHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char c : name) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended where char is
    // signed, which would change the key between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

void Animator::Awake() {
  // Register appends without looking for an existing entry, so a second call would advance this
  // animator twice per stage.
  scene().GetSystem<AnimationSystem>().Register(*this);
  EnsureController();
}

// Detects a swapped controller by address, which makes the unchanged case one comparison. Edits
// inside the same controller object are not noticed. Returns false when there is no controller to
// play.
bool Animator::EnsureController() {
  if (controller.get() == boundController_) return boundController_ != nullptr;
  // Must be set before the reset, which sizes its tables from the bound controller. It also limits
  // the problem report to once per binding.
  boundController_ = controller.get();
  ResetToDefaults();
  if (!boundController_) return false;
  for (const std::string& problem : boundController_->Problems()) {
    Log::Warning("Animator on \"" + gameObject().name + "\": " + problem);
  }
  return true;
}

// Drops everything tied to the previous controller, including bone bindings and their rest poses,
// then builds tables for the new one.
void Animator::ResetToDefaults() {
  values_.clear();
  bindings_.clear();
  stateBindings_.clear();
  stateBound_.clear();
  current_ = Playback{};
  fade_ = Fade{};
  // With no controller the tables stay empty and the state stays -1, which Advance and the state
  // queries treat as nothing playing.
  if (!boundController_) return;
  // One value per parameter in the controller's order, so an index from ParameterIndex addresses
  // both lists.
  for (const AnimatorParameter& parameter : boundController_->parameters) {
    values_.push_back(parameter.type == AnimatorParameterType::Float ? parameter.defaultFloat
                                                                       : (parameter.defaultBool ? 1.0f : 0.0f));
  }
  const int stateCount = static_cast<int>(boundController_->states.size());
  stateBindings_.resize(static_cast<std::size_t>(stateCount));
  stateBound_.assign(static_cast<std::size_t>(stateCount), false);
  // States bind their bones when first played (the bones may not exist yet); room for all of
  // them now, so a state first played mid-run allocates nothing.
  std::size_t tracks = 0;
  for (std::size_t s = 0; s < stateBindings_.size(); ++s) {
    const AnimationClip* clip = boundController_->states[s].clip.get();
    stateBindings_[s].reserve(clip ? clip->tracks.size() : 0);
    tracks += clip ? clip->tracks.size() : 0;
  }
  // The track total is an upper bound, since states that name the same bone share one binding: two
  // states with 20 tracks on the same 20 bones reserve 40 and use 20.
  bindings_.reserve(tracks);
  toPose_.reserve(tracks);
  fromPose_.reserve(tracks);
  touched_.reserve(tracks);
  const int first = boundController_->defaultState;
  // An out-of-range default falls back to state 0, and a controller without states gives -1. With
  // 3 states, a default of 5 starts in state 0.
  current_.state = first >= 0 && first < stateCount ? first : (stateCount > 0 ? 0 : -1);
  // The first state is entered at the first advance, when the parameters set meanwhile count.
  entryOffsetPending_ = true;
}

// Linear search in which the first parameter with the key wins. The -1 result covers both an
// unknown key and no controller, so callers must test it before indexing.
int Animator::ParameterIndex(int hash) const {
  if (!boundController_) return -1;
  const std::vector<AnimatorParameter>& parameters = boundController_->parameters;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].hash == hash) return static_cast<int>(i);
  }
  return -1;
}

// Common path of the setters. An unknown key is ignored silently, while a key of another type is
// logged and leaves the value as it was, because all types share one float table.
void Animator::SetValue(int hash, AnimatorParameterType type, float value) {
  // Bind a newly assigned controller first, so values set right after assigning it stick.
  EnsureController();
  const int index = ParameterIndex(hash);
  if (index < 0) return;
  const AnimatorParameter& parameter = boundController_->parameters[static_cast<std::size_t>(index)];
  if (parameter.type != type) {
    Log::Warning("Animator on \"" + gameObject().name + "\": parameter \"" + parameter.name +
                 "\" is of another kind; not set");
    return;
  }
  values_[static_cast<std::size_t>(index)] = value;
}

void Animator::SetBool(int hash, bool value) { SetValue(hash, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
void Animator::SetFloat(int hash, float value) { SetValue(hash, AnimatorParameterType::Float, value); }
void Animator::SetTrigger(int hash) { SetValue(hash, AnimatorParameterType::Trigger, 1.0f); }
void Animator::ResetTrigger(int hash) { SetValue(hash, AnimatorParameterType::Trigger, 0.0f); }

bool Animator::HasParameter(int hash) const {
  // Asks the assigned controller rather than the bound one, so the answer is right even before a
  // swap has been bound.
  return controller && controller->FindParameter(hash) != nullptr;
}

bool Animator::GetBool(int hash) const {
  // A new controller is assigned but not yet bound, and a const read cannot bind it. Answer with
  // its default, the value that binding will load, instead of a stale one.
  if (controller.get() != boundController_) {
    const AnimatorParameter* parameter = controller ? controller->FindParameter(hash) : nullptr;
    return parameter && parameter->type == AnimatorParameterType::Bool && parameter->defaultBool;
  }
  const int index = ParameterIndex(hash);
  return index >= 0 && boundController_->parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Bool &&
         values_[static_cast<std::size_t>(index)] != 0.0f;
}

float Animator::GetFloat(int hash) const {
  // As in GetBool: until the swap is bound, the new controller's default stands in for the stored
  // value.
  if (controller.get() != boundController_) {
    const AnimatorParameter* parameter = controller ? controller->FindParameter(hash) : nullptr;
    return parameter && parameter->type == AnimatorParameterType::Float ? parameter->defaultFloat : 0.0f;
  }
  const int index = ParameterIndex(hash);
  if (index < 0 || boundController_->parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
    return 0.0f;
  }
  return values_[static_cast<std::size_t>(index)];
}

bool Animator::IsTriggerSet(int hash) const {
  if (controller.get() != boundController_) return false;
  const int index = ParameterIndex(hash);
  return index >= 0 &&
         boundController_->parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger &&
         values_[static_cast<std::size_t>(index)] != 0.0f;
}

// The time has no upper limit: 2.5 on a looping 2 s clip starts at 5 s, halfway through the third
// pass. An unknown name leaves the current playback alone.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
  const int state = EnsureController() ? boundController_->StateIndex(stateName) : -1;
  if (state < 0) {
    Log::Warning("Animator on \"" + gameObject().name + "\": no state named \"" + std::string(stateName) + "\"");
    return false;
  }
  // The finite test comes first because infinity would pass the lower clamp and spoil the clock;
  // such input starts at 0.
  const float clamped = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
  // A fade length of 0 makes this a cut, which also ends any fade in progress.
  BeginState(state, clamped * StateLength(state), 0.0f);
  entryOffsetPending_ = false;  // the caller chose the time
  return true;
}

std::string_view Animator::CurrentStateName() const {
  if (!boundController_ || current_.state < 0) return {};
  // The view points into the controller's own string, so it must not outlive that controller.
  return boundController_->states[static_cast<std::size_t>(current_.state)].name;
}

float Animator::NormalizedTime() const {
  if (!boundController_ || current_.state < 0) return 0.0f;
  return NormalizedTime(current_);
}

// Gives 0 for a missing clip or a length that is not positive, and callers test for that before
// dividing. The state index must be valid.
double Animator::StateLength(int state) const {
  const AnimationClip* clip = boundController_->states[static_cast<std::size_t>(state)].clip.get();
  return clip && clip->lengthSeconds > 0.0f ? clip->lengthSeconds : 0.0;
}

float Animator::NormalizedTime(const Playback& playback) const {
  const double length = StateLength(playback.state);
  // Without a length the state counts as finished, so an exit time of 1 lets an empty state be
  // left at once.
  return length > 0.0 ? static_cast<float>(playback.seconds / length) : 1.0f;
}

double Animator::CycleOffsetSeconds(int state) const {
  const std::string& parameter = boundController_->states[static_cast<std::size_t>(state)].cycleOffsetParameter;
  if (parameter.empty()) return 0.0;
  const int index = ParameterIndex(StringToHash(parameter));
  if (index < 0 || boundController_->parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
    return 0.0;
  }
  const double offset = values_[static_cast<std::size_t>(index)];
  // Infinity minus its floor is NaN, which would then spread into the playback clock.
  if (!std::isfinite(offset)) return 0.0;
  // Subtracting the floor wraps negatives upward too: -0.25 becomes 0.75, which is 1.5 s into a 2
  // s clip. A value of exactly 1 wraps to 0.
  return (offset - std::floor(offset)) * StateLength(state);
}

// Maps the ever-growing state clock to a sampling time. At 5 s on a 2 s clip, a looping clip
// samples at 1 s and a non-looping one holds at 2 s.
double Animator::ClipTime(const Playback& playback) const {
  const AnimationClip* clip = boundController_->states[static_cast<std::size_t>(playback.state)].clip.get();
  const double length = StateLength(playback.state);
  if (!clip || length <= 0.0) return 0.0;
  return clip->loop ? std::fmod(playback.seconds, length) : std::min(playback.seconds, length);
}

bool Animator::ConditionHolds(const AnimatorCondition& condition) const {
  const int index = ParameterIndex(condition.parameterHash);
  if (index < 0) return false;
  // Values of every type are stored as floats, so without this check a set trigger, stored as 1,
  // would pass a FloatAbove test of 0.5.
  if (!ConditionFitsParameter(condition.kind, boundController_->parameters[static_cast<std::size_t>(index)].type)) return false;
  const float value = values_[static_cast<std::size_t>(index)];
  switch (condition.kind) {
    case AnimatorCondition::Kind::TriggerSet:
      return value != 0.0f;
    case AnimatorCondition::Kind::BoolEquals:
      return (value != 0.0f) == condition.boolValue;
    case AnimatorCondition::Kind::FloatAbove:
      return value > condition.threshold;
    case AnimatorCondition::Kind::FloatBelow:
      return value < condition.threshold;
  }
  return false;
}

// Takes the first eligible transition in authored order, so the order of the list is its priority
// within each of the two passes.
bool Animator::TryTransitions() {
  // No interruptions: a fade runs to its end before the next transition is considered.
  if (fade_.active) return false;
  const std::vector<AnimatorTransition>& transitions = boundController_->transitions;
  const int stateCount = static_cast<int>(boundController_->states.size());
  // Any-state transitions take precedence over the current state's own.
  for (const bool anyState : {true, false}) {
    for (const AnimatorTransition& t : transitions) {
      if (anyState != (t.from == AnimatorTransition::kAnyState)) continue;
      if (!anyState && t.from != current_.state) continue;
      if (t.to < 0 || t.to >= stateCount) continue;
      if (anyState && t.to == current_.state && !t.canTransitionToSelf) continue;
      // all_of is true for an empty list, so without this line such a transition would fire
      // whenever it was considered.
      if (t.conditions.empty() && !t.hasExitTime) continue;
      // Playing a non-looping clip stops its normalised time at 1, so 1 is the latest exit time it
      // reaches by playing.
      if (t.hasExitTime && NormalizedTime(current_) < t.exitTime) continue;
      if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                       [this](const AnimatorCondition& c) { return ConditionHolds(c); })) {
        continue;
      }
      // Triggers are cleared only after every test has passed, so a transition that fails leaves
      // them set for others. The index cannot be -1 here, since ConditionHolds has already found
      // the parameter.
      for (const AnimatorCondition& c : t.conditions) {
        if (c.kind == AnimatorCondition::Kind::TriggerSet) values_[static_cast<std::size_t>(ParameterIndex(c.parameterHash))] = 0.0f;
      }
      BeginState(t.to, CycleOffsetSeconds(t.to), t.fadeSeconds);
      return true;
    }
  }
  return false;
}

void Animator::BeginState(int state, double seconds, float fadeSeconds) {
  if (fadeSeconds > 0.0f && current_.state >= 0) {
    // Copies the outgoing playback before it is overwritten below, so the old clip keeps moving
    // from where it was during the fade.
    fade_ = Fade{true, current_, 0.0f, fadeSeconds};
  } else {
    fade_.active = false;
  }
  current_ = Playback{state, seconds, true};
}

void Animator::AdvancePlayback(Playback& playback, double clipSeconds, std::vector<FiredEvent>& fired) const {
  // A zero step returns before fromStart is cleared, so events at the entry time still fire on the
  // first step that moves. The negated test also stops NaN.
  if (!(clipSeconds > 0.0)) return;
  const auto& sharedClip = boundController_->states[static_cast<std::size_t>(playback.state)].clip;
  const AnimationClip* clip = sharedClip.get();
  const double length = StateLength(playback.state);
  const bool loops = clip && clip->loop && length > 0.0;
  const double before = playback.seconds;
  // Once a non-looping clip is held at its end, before equals after, so an event at the end does
  // not fire again. Without a clip the length is 0 and the clock stays at 0.
  const double after = loops ? before + clipSeconds : std::min(before + clipSeconds, length);
  // Each step covers the times after `before` up to and including `after`; only the first also
  // includes its start. An event on the border between two steps therefore fires once.
  const bool includeBefore = playback.fromStart;
  playback.seconds = after;
  playback.fromStart = false;
  if (!clip || clip->events.empty()) return;

  // Walk the passes the step touched; each event fires once per pass through its time.
  // Counted in doubles: a clip of a hair's length can pass more times than a long can hold.
  const double firstPass = loops ? std::floor(before / length) : 0.0;
  // On a 1 s loop going from 0.9 to 2.1, firstPass is 0 and extraPasses is 2, so an event at 0.95
  // fires at 0.95 and 1.95. The cap limits events only, as the clock has already moved the full
  // step, and it keeps the cast to int in range.
  const double extraPasses = loops ? std::min(std::floor(after / length) - firstPass, kMaxPassesPerStep) : 0.0;
  for (int k = 0; k <= static_cast<int>(extraPasses); ++k) {
    const double passStart = (firstPass + k) * length;
    for (std::size_t e = 0; e < clip->events.size(); ++e) {
      // An event authored outside the clip is pulled to its nearest end, so one past the length
      // fires as the pass ends.
      const double at = passStart + std::clamp(static_cast<double>(clip->events[e].time), 0.0, length);
      const bool reached = includeBefore ? at >= before : at > before;
      // Sharing ownership of the clip keeps the event's message alive until it is sent.
      if (reached && at <= after) fired.push_back(FiredEvent{sharedClip, e});
    }
  }
}

void Animator::Advance(float gameDeltaSeconds, std::vector<FiredEvent>& fired) {
  if (!IsActiveAndEnabled() || !EnsureController() || current_.state < 0) return;
  // A step of 0 does not skip the rest: transitions are still tried and poses still written.
  const double step = std::isfinite(gameDeltaSeconds) ? static_cast<double>(NonNegative(gameDeltaSeconds)) * NonNegative(speed) : 0.0;
  const std::vector<AnimatorState>& states = boundController_->states;
  if (entryOffsetPending_) {
    entryOffsetPending_ = false;
    current_.seconds += CycleOffsetSeconds(current_.state);
  }

  // Runs before the clocks move, so a newly entered state receives this whole step and appears in
  // this frame's pose.
  TryTransitions();
  AdvancePlayback(current_, step * NonNegative(states[static_cast<std::size_t>(current_.state)].speed), fired);
  if (fade_.active) {
    AdvancePlayback(fade_.from, step * NonNegative(states[static_cast<std::size_t>(fade_.from.state)].speed), fired);
    // The fade clock follows the animator's speed but not the states' speeds, so a slow clip does
    // not stretch its fade.
    fade_.elapsed += static_cast<float>(step);
  }
  WritePoses();
  // Closed only after the poses are written, so the last fade frame runs at weight 1 and brings
  // bones the new clip lacks fully to rest. The steady path would not touch those bones.
  if (fade_.active && fade_.elapsed >= fade_.duration) fade_.active = false;
}

// Entry i of the result belongs to track i of the state's clip. A separate flag records the
// binding, because an empty list may also mean a state without tracks.
const std::vector<int>& Animator::BindingsFor(int state) {
  const std::size_t s = static_cast<std::size_t>(state);
  if (!stateBound_[s]) {
    stateBound_[s] = true;
    if (const AnimationClip* clip = boundController_->states[s].clip.get()) {
      for (const BoneTrack& track : clip->tracks) stateBindings_[s].push_back(BindBone(track.boneName));
    }
  }
  return stateBindings_[s];
}

// One binding per name, shared by all states, so both sides of a fade meet at the same index. A
// missing bone gets an entry too, which keeps track indices aligned and stops a repeated search
// and warning.
int Animator::BindBone(const std::string& name) {
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].name == name) return static_cast<int>(i);
  }
  BoneBinding binding{name, nullptr};
  if (Transform* bone = FindBelow(transform(), name)) {
    binding.bone = bone;
    // Rest is whatever local pose the bone has at this moment, so it must be read before this
    // binding is used to write to the bone.
    binding.restPosition = bone->localPosition;
    binding.restRotation = bone->localRotation;
  } else {
    Log::Warning("Animator on \"" + gameObject().name + "\": no bone named \"" + name + "\" below it; its keys are skipped");
  }
  bindings_.push_back(std::move(binding));
  return static_cast<int>(bindings_.size()) - 1;
}

void Animator::WritePoses() {
  // Bind both states' bones before sizing the pose table: binding may add entries.
  const std::vector<int>& toBones = BindingsFor(current_.state);
  if (!fade_.active) {
    WriteSteadyPose(toBones);
    return;
  }
  const std::vector<int>* fromBones = fade_.active ? &BindingsFor(fade_.from.state) : nullptr;
  // Both tables are cleared in full, since a channel left from an earlier frame would look
  // animated in the blend below.
  toPose_.assign(bindings_.size(), PoseChannels{});
  fromPose_.assign(bindings_.size(), PoseChannels{});
  touched_.clear();

  const auto sample = [&](const Playback& playback, const std::vector<int>& bones, std::vector<PoseChannels>& out) {
    // Dereferencing the clip relies on the callers' check that the bone list is not empty: only a
    // state with a clip gets entries.
    const AnimationClip& clip = *boundController_->states[static_cast<std::size_t>(playback.state)].clip;
    const float time = static_cast<float>(ClipTime(playback));
    for (std::size_t track = 0; track < bones.size(); ++track) {
      const std::size_t b = static_cast<std::size_t>(bones[track]);
      out[b].position = SamplePosition(clip.tracks[track], time);
      out[b].rotation = SampleRotation(clip.tracks[track], time);
      touched_.push_back(bones[track]);
    }
  };
  if (!toBones.empty()) sample(current_, toBones, toPose_);
  if (fromBones && !fromBones->empty()) sample(fade_.from, *fromBones, fromPose_);

  // Each channel blends from the outgoing pose to the incoming one; a side that does not animate
  // the channel contributes the bone's rest pose, so dropped bones settle back to rest.
  const float weight = fade_.active && fade_.duration > 0.0f ? Clamp01(fade_.elapsed / fade_.duration) : 1.0f;
  // A bone driven by both clips was added twice; sorting brings the copies together so each bone
  // is blended once.
  std::sort(touched_.begin(), touched_.end());
  touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
  const std::vector<PoseChannels>& to = toPose_;
  const std::vector<PoseChannels>& from = fromPose_;
  for (const int index : touched_) {
    const std::size_t b = static_cast<std::size_t>(index);
    Transform* bone = bindings_[b].bone.Get();
    if (!bone) continue;
    // A channel neither side animates is left alone. If only the outgoing clip moves it, at x = 2
    // with rest at 0, a weight of 0.25 gives 1.5.
    if (to[b].position || from[b].position) {
      bone->localPosition = Lerp(from[b].position.value_or(bindings_[b].restPosition),
                                 to[b].position.value_or(bindings_[b].restPosition), weight);
    }
    if (to[b].rotation || from[b].rotation) {
      bone->localRotation = Nlerp(from[b].rotation.value_or(bindings_[b].restRotation),
                                  to[b].rotation.value_or(bindings_[b].restRotation), weight);
    }
  }
}

void Animator::WriteSteadyPose(const std::vector<int>& bones) {
  // One clip at full weight, the common case: the same samples and the same blend from the rest
  // pose as a fade's last frame, without its tables. A bone two tracks name takes the last
  // track's channels, as there.
  if (bones.empty()) return;
  // Growing is enough here: old entries may be stale, but each one read below is first overwritten
  // by the sampling loop.
  if (toPose_.size() < bindings_.size()) toPose_.resize(bindings_.size());
  const AnimationClip& clip = *boundController_->states[static_cast<std::size_t>(current_.state)].clip;
  const float time = static_cast<float>(ClipTime(current_));
  for (std::size_t track = 0; track < bones.size(); ++track) {
    PoseChannels& pose = toPose_[static_cast<std::size_t>(bones[track])];
    pose.position = SamplePosition(clip.tracks[track], time);
    pose.rotation = SampleRotation(clip.tracks[track], time);
  }
  // Writing waits until all tracks are sampled, so for a bone named twice the last track decides
  // even when it has no keys for a channel. Bones this clip does not name keep their present pose,
  // also after a cut.
  for (const int index : bones) {
    const std::size_t b = static_cast<std::size_t>(index);
    Transform* bone = bindings_[b].bone.Get();
    if (!bone) continue;
    const PoseChannels& pose = toPose_[b];
    if (pose.position) bone->localPosition = Lerp(bindings_[b].restPosition, *pose.position, 1.0f);
    if (pose.rotation) bone->localRotation = Nlerp(bindings_[b].restRotation, *pose.rotation, 1.0f);
  }
}

}  // namespace engine
