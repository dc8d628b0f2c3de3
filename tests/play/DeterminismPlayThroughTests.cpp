// A whole play-through of level 1 in-process, with a fixed seed and a scripted route, reduced to
// one hash: every game event with its game time, the runner's final pose and the final pose of
// every rigid body, bit for bit. Any change in what the game does changes the hash.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/path/MoveOnPath.h"
#include "support/LevelFixture.h"

namespace {

/// FNV-1a over 64 bits: stable across machines and builds, fed field by field.
class StateHash {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* byte = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value = (value ^ byte[i]) * 1099511628211ull;
  }
  void Text(std::string_view text) {
    Bytes(text.data(), text.size());
    Bytes("", 1);  // a terminator, so "ab" + "c" and "a" + "bc" differ
  }
  template <class T>
  void Value(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    Bytes(bytes, sizeof(T));
  }
  void Pose(const engine::Transform& transform) {
    const engine::Vec3 position = transform.Position();
    const engine::Quat rotation = transform.Rotation();
    for (int i = 0; i < 3; ++i) Value(position[i]);
    for (int i = 0; i < 4; ++i) Value(rotation[i]);
  }

  std::uint64_t value = 14695981039346656037ull;
};

/// One run of the level scene from load to the run's end: a curving route into the touchdown
/// zone, the tutorial's freeze dismissed, the run among the chasers until it is caught, scores or
/// runs out, and a second after that (a fall as a ragdoll, the final hit's start, or the reopened
/// Path phase).
class PlayThrough final : public testing_support::LevelFixture {
 public:
  PlayThrough() : LevelFixture(1) {
    // The events of the scene load came before any frame, at game time 0.
    eventTimes.assign(events.size(), runtime.clock.Time());
    runtime.events.AddListener(
        [this](std::string_view, const nlohmann::json&) { eventTimes.push_back(runtime.clock.Time()); });
  }

  /// Plays the script and returns the hash of what happened.
  std::uint64_t Play() {
    StepFrames(30);
    std::vector<engine::Vec2> route;
    for (int i = 0; i <= 50; ++i) {
      const float z = -6.0f + static_cast<float>(i);  // from the runner's start into the zone at z = 44
      route.push_back({3.0f * std::sin(z * 0.2f), z});
    }
    Stroke(route);
    StepSeconds(3.0f);
    Tap();  // the run's tutorial
    const auto endings = [this] { return Events("PathEnd").size() + Events("Fail").size() + Events("Touchdown").size(); };
    for (int frame = 0; frame < 60 * 30 && endings() == 0; ++frame) StepFrames(1);
    StepSeconds(1.0f);
    runStarts = Events("RunStart").size();
    runEndings = endings();

    StateHash hash;
    EXPECT_EQ(eventTimes.size(), events.size());
    for (std::size_t i = 0; i < events.size() && i < eventTimes.size(); ++i) {
      hash.Text(events[i].name);
      hash.Text(events[i].fields.dump());
      hash.Value(eventTimes[i]);
    }
    hash.Pose(*MoveOnPath::Instance()->ObjectToMove);
    const std::vector<engine::Rigidbody*> bodies = scene().FindObjectsOfType<engine::Rigidbody>();
    hash.Value(static_cast<std::uint64_t>(bodies.size()));
    for (const engine::Rigidbody* body : bodies) {
      hash.Text(body->gameObject().name);
      hash.Pose(body->transform());
    }
    return hash.value;
  }

  std::size_t runStarts = 0;
  std::size_t runEndings = 0;

 private:
  void TestBody() override {}

  std::vector<double> eventTimes;  // game seconds, one per recorded event
};

std::string Hex(std::uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
  return text;
}

// When the game's behaviour changes on purpose, this value changes with it: put in the hash the
// failure prints, and say in the commit message what changed and why.
constexpr std::uint64_t kPinnedHash = 0x3da5bd36a556bc64ull;

TEST(DeterminismPlayThrough, TheSameScriptedRunHashesTheSameTwiceInOneProcessAndMatchesThePin) {
  std::uint64_t first = 0;
  {
    PlayThrough run;
    first = run.Play();
    ASSERT_EQ(run.runStarts, 1u);
    ASSERT_EQ(run.runEndings, 1u) << "the run must come to one end: caught, scored or run out";
  }
  std::uint64_t second = 0;
  {
    PlayThrough run;
    second = run.Play();
  }
  EXPECT_EQ(Hex(second), Hex(first)) << "the same run must repeat bit for bit";
  EXPECT_EQ(Hex(first), Hex(kPinnedHash)) << "actual hash: " << Hex(first);
}

}  // namespace
