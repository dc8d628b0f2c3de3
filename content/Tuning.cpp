#include "content/Tuning.h"

#include <cmath>
#include <limits>

namespace content {

Tuning::Tuning(const nlohmann::json& node, std::string fileName, std::string path)
    : node_(node), fileName_(std::move(fileName)), path_(std::move(path)) {}

std::string Tuning::KeyPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

void Tuning::Fail(std::string_view key, std::string_view what) const {
  throw TuningError(fileName_ + ": key \"" + KeyPath(key) + "\" " + std::string(what));
}

bool Tuning::Has(std::string_view key) const { return node_.is_object() && node_.contains(key); }

const nlohmann::json& Tuning::Raw(std::string_view key) const {
  if (!node_.is_object()) Fail(key, "is missing (its parent is not an object)");
  auto it = node_.find(key);
  if (it == node_.end()) Fail(key, "is missing");
  return *it;
}

Tuning Tuning::Child(std::string_view key) const {
  const nlohmann::json& child = Raw(key);
  if (!child.is_object()) Fail(key, "must be an object");
  return Tuning(child, fileName_, KeyPath(key));
}

float Tuning::Float(std::string_view key) const {
  return Float(key, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

float Tuning::Float(std::string_view key, float min, float max) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_number()) Fail(key, "must be a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < min || d > max) {
    Fail(key, "must be a number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  return static_cast<float>(d);
}

int Tuning::Int(std::string_view key) const {
  return Int(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

int Tuning::Int(std::string_view key, int min, int max) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_number_integer()) Fail(key, "must be a whole number");
  const long long i = v.get<long long>();
  if (i < min || i > max) Fail(key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int>(i);
}

bool Tuning::Bool(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_boolean()) Fail(key, "must be true or false");
  return v.get<bool>();
}

std::string Tuning::String(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_string()) Fail(key, "must be a string");
  return v.get<std::string>();
}

namespace {
bool NumberArray(const nlohmann::json& v, std::size_t minCount, std::size_t maxCount) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (const auto& e : v) {
    if (!e.is_number() || !std::isfinite(e.get<double>())) return false;
  }
  return true;
}
}  // namespace

engine::Vec3 Tuning::Vec3(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!NumberArray(v, 3, 3)) Fail(key, "must be 3 numbers [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

engine::Vec2 Tuning::Vec2(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!NumberArray(v, 2, 2)) Fail(key, "must be 2 numbers [x, y]");
  return {v[0].get<float>(), v[1].get<float>()};
}

engine::Rgba Tuning::Color(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!NumberArray(v, 3, 4)) Fail(key, "must be a colour [r, g, b] or [r, g, b, a]");
  for (const auto& e : v) {
    if (e.get<double>() < 0.0 || e.get<double>() > 1.0) Fail(key, "must hold colour channels from 0 to 1");
  }
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

engine::ColorGradient Tuning::Gradient(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_array() || v.empty()) Fail(key, "must be a list of [time, r, g, b(, a)] keys");
  std::vector<engine::GradientKey> keys;
  for (const auto& k : v) {
    if (!NumberArray(k, 4, 5)) Fail(key, "must be a list of [time, r, g, b(, a)] keys");
    keys.push_back({k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                                        k.size() == 5 ? k[4].get<float>() : 1.0f}});
  }
  engine::ColorGradient gradient;
  gradient.SetKeys(std::move(keys));
  return gradient;
}

engine::FloatCurve Tuning::Curve(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_array() || v.empty()) Fail(key, "must be a list of [time, value(, inTangent, outTangent)] keys");
  std::vector<engine::Keyframe> keys;
  for (const auto& k : v) {
    if (!NumberArray(k, 2, 4) || k.size() == 3) Fail(key, "must be a list of [time, value(, inTangent, outTangent)] keys");
    engine::Keyframe key0{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
    if (k.size() == 4) {
      key0.inTangent = k[2].get<float>();
      key0.outTangent = k[3].get<float>();
    }
    keys.push_back(key0);
  }
  return engine::FloatCurve(std::move(keys));
}

}  // namespace content
