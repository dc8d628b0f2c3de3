#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

/// A local position of a bone at a time in the clip (seconds).
struct PositionKey {
  float time = 0.0f;
  Vec3 value{0.0f};
};

/// A local rotation of a bone at a time in the clip (seconds).
struct RotationKey {
  float time = 0.0f;
  Quat value{1.0f, 0.0f, 0.0f, 0.0f};
};

/// The keys of one bone, found by `boneName` below the animator's object. Either list may be
/// empty; that channel of the bone is then left alone. Keys are kept in time order.
struct BoneTrack {
  std::string boneName;
  std::vector<PositionKey> positionKeys = {};
  std::vector<RotationKey> rotationKeys = {};
};

/// A named moment of a clip: when playback passes `time` (seconds), the message `message` is
/// sent to the animator's object (every component that bound it).
struct ClipEvent {
  float time = 0.0f;
  std::string message;
};

/// Keyframed local poses of named bones over `lengthSeconds`, with events. Authored data: build
/// it once and share it (by shared_ptr) between every controller that plays it.
struct AnimationClip {
  std::string name;
  float lengthSeconds = 1.0f;
  /// Looping clips start over at their end; others hold their last pose.
  bool loop = false;
  std::vector<BoneTrack> tracks = {};
  /// Kept in time order.
  std::vector<ClipEvent> events = {};

  /// Adds a key to the bone's track (made on first use), keeping time order.
  void AddPositionKey(std::string_view bone, float time, Vec3 localPosition);
  void AddRotationKey(std::string_view bone, float time, Quat localRotation);
  /// Adds an event, keeping time order (events of equal time keep the order they were added in).
  void AddEvent(float time, std::string message);
  /// The bone's track, or null.
  const BoneTrack* FindTrack(std::string_view bone) const;
};

/// The bone's position at clip time `time` (seconds): linear between keys, the first or last
/// key's value outside them; nullopt for a track without position keys.
std::optional<Vec3> SamplePosition(const BoneTrack& track, float time);
/// The bone's rotation at `time`: normalised blend between keys, held outside them; nullopt
/// for a track without rotation keys.
std::optional<Quat> SampleRotation(const BoneTrack& track, float time);

}  // namespace engine
