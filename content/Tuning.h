#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/ColorGradient.h"
#include "engine/math/FloatCurve.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec.h"

namespace content {

/// A value of the tuning file that is missing or of the wrong kind. The message names the file
/// and the key ("content/level.json: key \"camera.path.offset\" must be 3 numbers").
class TuningError final : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Typed, checked reads from one object of the tuning file. Keys are dotted paths below this
/// node ("runner.start"). Every read either returns a valid value or throws TuningError.
///
/// Every number read lies within a range: the one the caller gives, or else ±kLargestMagnitude,
/// so a number that is finite as a double but not as a float (1e39) or that no field, camera or
/// screen of the game could use (3e38) is refused where it is read. Every text read has at most
/// kLongestText bytes unless the caller allows more.
///
/// Every key asked for is recorded, with its full dotted path, in a log that the root and every
/// Child share, so after a build the keys of the file that nothing asked for can be named.
class Tuning {
 public:
  /// The keys asked for below one root: `taken` those whose whole value was read (a number, a
  /// list, a raw node), `lookedUp` those Has asked about, `entered` objects read through Child.
  struct KeyLog {
    std::set<std::string, std::less<>> taken;
    std::set<std::string, std::less<>> lookedUp;
    std::set<std::string, std::less<>> entered;
    /// What each typed read asked of a key: its kind ("number"), the range the reader gave
    /// ("0 to 10") and the default an optional read falls back to (empty when it has none).
    struct Use {
      std::string kind, range, fallback;
    };
    std::map<std::string, Use, std::less<>> uses;
  };

  /// Bound of any number read without its own limits: world units, pixels, seconds or degrees.
  static constexpr double kLargestMagnitude = 1e5;
  /// Longest text a String read takes without its own limit, in bytes (a HUD line is ~30).
  static constexpr std::size_t kLongestText = 200;

  Tuning(const nlohmann::json& node, std::string fileName, std::string path = {});

  /// The object at `key`, for reading a group of values.
  Tuning Child(std::string_view key) const;
  /// Whether `key` is present; the look-up counts as asking for it.
  bool Has(std::string_view key) const;

  /// A finite number within ±kLargestMagnitude.
  float Float(std::string_view key) const;
  /// A number within [min, max], compared as the double the file holds against the limits as
  /// the caller wrote them: write them as double literals (0.1, not 0.1f, which lies above 0.1).
  float Float(std::string_view key, double min, double max) const;
  /// The number at `key` within [min, max], or `fallback` when the file leaves the key out.
  float FloatOr(std::string_view key, double min, double max, float fallback) const;
  int Int(std::string_view key) const;
  int Int(std::string_view key, int min, int max) const;
  bool Bool(std::string_view key) const;
  /// The flag at `key`, or `fallback` when the file leaves the key out.
  bool BoolOr(std::string_view key, bool fallback) const;
  /// A text of at most `maxLength` bytes.
  std::string String(std::string_view key, std::size_t maxLength = kLongestText) const;
  /// [x, y, z], each within ±kLargestMagnitude
  engine::Vec3 Vec3(std::string_view key) const;
  /// The [x, y, z] at `key`, or `fallback` when the file leaves the key out.
  engine::Vec3 Vec3Or(std::string_view key, const engine::Vec3& fallback) const;
  /// [x, y], each within ±kLargestMagnitude
  engine::Vec2 Vec2(std::string_view key) const;
  /// [x, y], each within [min, max]
  engine::Vec2 Vec2(std::string_view key, double min, double max) const;
  /// [r, g, b] or [r, g, b, a], each 0..1
  engine::Rgba Color(std::string_view key) const;
  /// [[time, r, g, b(, a)], ...]: times from 0 to 1 in order, channels 0..1
  engine::ColorGradient Gradient(std::string_view key) const;
  /// [[time, value(, inTangent, outTangent)], ...]
  engine::FloatCurve Curve(std::string_view key) const;
  /// An object of names to whole numbers within [min, max], no two names sharing a number; in
  /// the file's key order.
  std::vector<std::pair<std::string, int>> DistinctInts(std::string_view key, int min, int max) const;
  /// The list at `key`, of at least `minCount` entries (of any kind: the caller checks them).
  const nlohmann::json& List(std::string_view key, std::size_t minCount) const;
  /// The raw node (checked to exist).
  const nlohmann::json& Raw(std::string_view key) const;
  const nlohmann::json& Node() const { return node_; }
  const std::string& FileName() const { return fileName_; }
  /// The keys asked for so far below this node's root; lives as long as any Tuning of that root.
  const KeyLog& KeysAsked() const { return *log_; }

 private:
  /// The node at `key` (checked to exist), not recorded.
  const nlohmann::json& Find(std::string_view key) const;
  std::string KeyPath(std::string_view key) const;
  /// Records what a typed read asked of `key`, for the units document.
  void Note(std::string_view key, std::string kind, std::string range) const;
  void NoteFallback(std::string_view key, std::string fallback) const;
  [[noreturn]] void Fail(std::string_view key, std::string_view what) const;
  const nlohmann::json& NumberList(std::string_view key, std::size_t count, double min, double max,
                                   std::string_view what) const;

  const nlohmann::json& node_;
  std::string fileName_;
  std::string path_;
  std::shared_ptr<KeyLog> log_ = std::make_shared<KeyLog>();
};

}  // namespace content
