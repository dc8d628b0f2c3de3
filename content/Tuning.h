#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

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
class Tuning {
 public:
  Tuning(const nlohmann::json& node, std::string fileName, std::string path = {});

  /// The object at `key`, for reading a group of values.
  Tuning Child(std::string_view key) const;
  bool Has(std::string_view key) const;

  float Float(std::string_view key) const;
  /// A finite number within [min, max].
  float Float(std::string_view key, float min, float max) const;
  int Int(std::string_view key) const;
  int Int(std::string_view key, int min, int max) const;
  bool Bool(std::string_view key) const;
  std::string String(std::string_view key) const;
  /// [x, y, z]
  engine::Vec3 Vec3(std::string_view key) const;
  /// [x, y]
  engine::Vec2 Vec2(std::string_view key) const;
  /// [r, g, b] or [r, g, b, a], each 0..1
  engine::Rgba Color(std::string_view key) const;
  /// [[time, r, g, b(, a)], ...] sorted by time
  engine::ColorGradient Gradient(std::string_view key) const;
  /// [[time, value(, inTangent, outTangent)], ...]
  engine::FloatCurve Curve(std::string_view key) const;
  /// The raw node (checked to exist).
  const nlohmann::json& Raw(std::string_view key) const;
  const nlohmann::json& Node() const { return node_; }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string KeyPath(std::string_view key) const;
  [[noreturn]] void Fail(std::string_view key, std::string_view what) const;

  const nlohmann::json& node_;
  std::string fileName_;
  std::string path_;
};

}  // namespace content
