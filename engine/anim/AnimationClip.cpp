/*
 * Keeps a clip's keys per bone and samples them at a given time. The Add methods insert in time
 * order, making a bone's track on its first key, and the sampling functions depend on that order
 * for their binary search.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The reference points into the vector, so adding another track can invalidate it; the callers use
// it at once.
BoneTrack& TrackFor(std::vector<BoneTrack>& tracks, std::string_view bone) {
  for (BoneTrack& track : tracks) {
    if (track.boneName == bone) return track;
  }
  tracks.push_back(BoneTrack{std::string(bone)});
  return tracks.back();
}

template <class Key>
void InsertInOrder(std::vector<Key>& keys, Key key) {
  // Searching for the first later key puts a new key behind those of equal time, so ties keep the
  // order in which they were added.
  const auto after = std::upper_bound(keys.begin(), keys.end(), key.time,
                                      [](float time, const Key& k) { return time < k.time; });
  keys.insert(after, std::move(key));
}

// The keys either side of `time` and the blend between them; one key twice outside the range.
template <class Key>
struct Bracket {
  const Key* before;
  const Key* after;
  float t;
};

// Needs at least one key, which both samplers check first. A time equal to a key's own blends
// fully to that key, and of several keys at that time the last added counts. With keys at 1 and 3,
// time 2.5 gives t = 1.5 / 2 = 0.75.
template <class Key>
Bracket<Key> Find(const std::vector<Key>& keys, float time) {
  const auto above = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const Key& k) { return t < k.time; });
  if (above == keys.begin()) return {&keys.front(), &keys.front(), 0.0f};
  if (above == keys.end()) return {&keys.back(), &keys.back(), 0.0f};
  const Key& before = *(above - 1);
  const float gap = above->time - before.time;
  return {&before, &*above, gap > 0.0f ? (time - before.time) / gap : 1.0f};
}

}  // namespace

void AnimationClip::AddPositionKey(std::string_view bone, float time, Vec3 localPosition) {
  InsertInOrder(TrackFor(tracks, bone).positionKeys, PositionKey{time, localPosition});
}

void AnimationClip::AddRotationKey(std::string_view bone, float time, Quat localRotation) {
  InsertInOrder(TrackFor(tracks, bone).rotationKeys, RotationKey{time, localRotation});
}

void AnimationClip::AddEvent(float time, std::string message) {
  InsertInOrder(events, ClipEvent{time, std::move(message)});
}

const BoneTrack* AnimationClip::FindTrack(std::string_view bone) const {
  for (const BoneTrack& track : tracks) {
    if (track.boneName == bone) return &track;
  }
  return nullptr;
}

// Position and rotation keys are separate lists, so a track may yield one and nullopt for the
// other.
std::optional<Vec3> SamplePosition(const BoneTrack& track, float time) {
  if (track.positionKeys.empty()) return std::nullopt;
  const Bracket<PositionKey> at = Find(track.positionKeys, time);
  return Lerp(at.before->value, at.after->value, at.t);
}

std::optional<Quat> SampleRotation(const BoneTrack& track, float time) {
  if (track.rotationKeys.empty()) return std::nullopt;
  const Bracket<RotationKey> at = Find(track.rotationKeys, time);
  return Nlerp(at.before->value, at.after->value, at.t);
}

}  // namespace engine
