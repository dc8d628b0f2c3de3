/*
 * Turns nodes of a parsed JSON file into checked C++ values and throws a TuningError naming the
 * file and dotted key at the first bad one. A typed read fetches its node through Raw, which
 * records the key as taken, then checks type and range, notes what it accepts and converts. Child
 * steps into a nested object and hands on the same log, so reads at different depths gather in one
 * place. Nodes are held by reference, so the JSON must outlive the Tuning objects and the
 * references that Raw, List and Node return.
 */
#include "content/Tuning.h"

#include <cmath>
#include <limits>
#include <map>

#include "engine/platform/MessageText.h"

namespace content {
namespace {

// Both limits count as inside. The type is tested first because get<double> throws the library's
// own exception on a string or list, which would carry neither the file name nor the key.
bool NumberWithin(const nlohmann::json& v, double min, double max) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && d >= min && d <= max;
}

// A list of count numbers (count = {lowest, highest}) each within [min, max].
bool NumberArray(const nlohmann::json& v, std::size_t minCount, std::size_t maxCount, double min, double max) {
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return false;
  for (const auto& e : v) {
    if (!NumberWithin(e, min, max)) return false;
  }
  return true;
}

constexpr double kLargest = Tuning::kLargestMagnitude;

std::string RangeText(double min, double max) {
  return engine::NumberForMessage(min) + " to " + engine::NumberForMessage(max);
}

// A float default as its author wrote it ("0.3", not the double nearest the float).
std::string FloatText(float value) { return engine::FloatForMessage(value); }

}  // namespace

Tuning::Tuning(const nlohmann::json& node, std::string fileName, std::string path)
    : node_(node), fileName_(std::move(fileName)), path_(std::move(path)) {}

// Below "runner" the key "start" becomes "runner.start"; at the root, where path_ is empty, the
// key stands alone without a leading dot.
std::string Tuning::KeyPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Does not return, and callers rely on that: after a failed check they have no else branch, and
// Find would otherwise dereference the end iterator.
void Tuning::Fail(std::string_view key, std::string_view what) const {
  // Keys are the file's own names (layers, sounds): quoted so a newline in one stays on the line.
  throw TuningError(fileName_ + ": key " + engine::QuoteForMessage(KeyPath(key)) + " " + std::string(what));
}

// Sets kind and range but leaves the fallback alone, so it can run before or after NoteFallback
// for the same key. Typed reads call it once their checks have passed, so a refused read notes no
// range.
void Tuning::Note(std::string_view key, std::string kind, std::string range) const {
  KeyLog::Use& use = log_->uses[KeyPath(key)];
  use.kind = std::move(kind);
  use.range = std::move(range);
}

void Tuning::NoteFallback(std::string_view key, std::string fallback) const {
  log_->uses[KeyPath(key)].fallback = std::move(fallback);
}

// An absent key is logged too. This lets a misspelt optional key in the file be matched to the
// name the code asked for. A key holding null counts as present.
bool Tuning::Has(std::string_view key) const {
  log_->lookedUp.insert(KeyPath(key));
  return node_.is_object() && node_.contains(key);
}

// The key is matched as one member name and is not split at dots; nested values are reached by
// chaining Child.
const nlohmann::json& Tuning::Find(std::string_view key) const {
  if (!node_.is_object()) Fail(key, "is missing (its parent is not an object)");
  auto it = node_.find(key);
  if (it == node_.end()) Fail(key, "is missing");
  return *it;
}

// Marks the whole value as read, so UnreadKeys does not look inside a list or object fetched this
// way.
const nlohmann::json& Tuning::Raw(std::string_view key) const {
  log_->taken.insert(KeyPath(key));
  return Find(key);
}

Tuning Tuning::Child(std::string_view key) const {
  log_->entered.insert(KeyPath(key));
  const nlohmann::json& child = Find(key);
  if (!child.is_object()) Fail(key, "must be an object");
  Tuning below(child, fileName_, KeyPath(key));
  // The constructor gave this child a fresh log; it is swapped for the parent's. Without this,
  // reads below would be lost to the root, and the keys in this object would be reported as
  // unread.
  below.log_ = log_;
  return below;
}

float Tuning::Float(std::string_view key) const { return Float(key, -kLargest, kLargest); }

// Type and range fail separately, so a text is told it must be a number, while 12 against limits 0
// and 10 is told the range.
float Tuning::Float(std::string_view key, double min, double max) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_number()) Fail(key, "must be a number");
  const std::string range = RangeText(min, max);
  if (!NumberWithin(v, min, max)) Fail(key, "must be a number from " + range);
  Note(key, "number", range);
  return v.get<float>();
}

// Only a missing key gives the fallback: null, a wrong type or a number out of range still throws.
// The fallback is noted first, so the log holds it whether or not the file has the key. It is
// returned as given, without a check against the limits.
float Tuning::FloatOr(std::string_view key, double min, double max, float fallback) const {
  NoteFallback(key, FloatText(fallback));
  if (Has(key)) return Float(key, min, max);
  Note(key, "number", RangeText(min, max));
  return fallback;
}

int Tuning::Int(std::string_view key) const {
  return Int(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// A number written as 3.0 is stored as floating point and refused. With a negative max, a value
// stored as unsigned is refused before the cast, which would turn a max of -1 into the largest
// unsigned number and let everything through.
int Tuning::Int(std::string_view key, int min, int max) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_number_integer()) Fail(key, "must be a whole number");
  const std::string range = "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // Above the long long range an unsigned value would read back negative.
  if (v.is_number_unsigned() && (max < 0 || v.get<unsigned long long>() > static_cast<unsigned long long>(max))) {
    Fail(key, range);
  }
  // Exact by now: an unsigned value is at most max, and the others are stored signed. The limits
  // are compared before narrowing, so 4294967296 is refused instead of becoming 0.
  const long long i = v.get<long long>();
  if (i < min || i > max) Fail(key, range);
  Note(key, "whole number", std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int>(i);
}

bool Tuning::Bool(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_boolean()) Fail(key, "must be true or false");
  Note(key, "flag", "true or false");
  return v.get<bool>();
}

bool Tuning::BoolOr(std::string_view key, bool fallback) const {
  NoteFallback(key, fallback ? "true" : "false");
  if (Has(key)) return Bool(key);
  Note(key, "flag", "true or false");
  return fallback;
}

std::string Tuning::String(std::string_view key, std::size_t maxLength) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_string()) Fail(key, "must be a string");
  const std::string& text = v.get_ref<const std::string&>();
  // Every character of a text is laid out and drawn each frame: a long one costs the frame.
  if (text.size() > maxLength) Fail(key, "must be a text of at most " + std::to_string(maxLength) + " characters");
  Note(key, "text", "at most " + std::to_string(maxLength) + " bytes");
  return text;
}

// Demands exactly count entries, so Vec2 and Vec3 can index the result without checking its size.
// The text in what serves both the error message and the logged kind.
const nlohmann::json& Tuning::NumberList(std::string_view key, std::size_t count, double min, double max,
                                         std::string_view what) const {
  const nlohmann::json& v = Raw(key);
  if (!NumberArray(v, count, count, min, max)) {
    Fail(key, "must be " + std::to_string(count) + " numbers " + std::string(what) + ", each from " +
                  engine::NumberForMessage(min) + " to " + engine::NumberForMessage(max));
  }
  Note(key, std::string(what), "each " + RangeText(min, max));
  return v;
}

engine::Vec3 Tuning::Vec3(std::string_view key) const {
  const nlohmann::json& v = NumberList(key, 3, -kLargest, kLargest, "[x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

engine::Vec3 Tuning::Vec3Or(std::string_view key, const engine::Vec3& fallback) const {
  // Appended piece by piece: GCC 12 warns (-Wrestrict, wrongly) on a sum that starts with "[".
  std::string text("[");
  text.append(FloatText(fallback.x)).append(", ").append(FloatText(fallback.y)).append(", ");
  text.append(FloatText(fallback.z)).append("]");
  NoteFallback(key, text);
  if (Has(key)) return Vec3(key);
  Note(key, "[x, y, z]", "each " + RangeText(-kLargest, kLargest));
  return fallback;
}

engine::Vec2 Tuning::Vec2(std::string_view key) const { return Vec2(key, -kLargest, kLargest); }

engine::Vec2 Tuning::Vec2(std::string_view key, double min, double max) const {
  const nlohmann::json& v = NumberList(key, 2, min, max, "[x, y]");
  return {v[0].get<float>(), v[1].get<float>()};
}

engine::Rgba Tuning::Color(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  if (!NumberArray(v, 3, 4, 0.0, 1.0)) Fail(key, "must be a colour [r, g, b] or [r, g, b, a], each channel from 0 to 1");
  Note(key, "colour [r, g, b(, a)]", "each 0 to 1");
  // Alpha is optional: [1, 0, 0] gives an opaque red with alpha 1.
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
}

engine::ColorGradient Tuning::Gradient(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  const char* shape = "must be a list of [time, r, g, b(, a)] keys, times from 0 to 1 in order, channels from 0 to 1";
  if (!v.is_array() || v.empty()) Fail(key, shape);
  std::vector<engine::GradientKey> keys;
  for (const auto& k : v) {
    if (!NumberArray(k, 4, 5, 0.0, 1.0)) Fail(key, shape);
    // Equal times pass, so 0, 0.5, 0.5, 1 is accepted, while 0.5 followed by 0.4 is refused. The
    // first key has nothing to be compared with.
    if (!keys.empty() && k[0].get<float>() < keys.back().time) Fail(key, shape);
    keys.push_back({k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                                        k.size() == 5 ? k[4].get<float>() : 1.0f}});
  }
  Note(key, "gradient [[time, r, g, b(, a)], ...]", "each 0 to 1, times in order");
  engine::ColorGradient gradient;
  gradient.SetKeys(std::move(keys));
  return gradient;
}

engine::FloatCurve Tuning::Curve(std::string_view key) const {
  const nlohmann::json& v = Raw(key);
  const char* shape = "must be a list of [time, value(, inTangent, outTangent)] keys";
  if (!v.is_array() || v.empty()) Fail(key, shape);
  std::vector<engine::Keyframe> keys;
  for (const auto& k : v) {
    // Tangents come as a pair or not at all: two numbers leave both at 0, four set both, and three
    // would give an in tangent without its out tangent.
    if (!NumberArray(k, 2, 4, -kLargest, kLargest) || k.size() == 3) Fail(key, shape);
    engine::Keyframe key0{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
    if (k.size() == 4) {
      key0.inTangent = k[2].get<float>();
      key0.outTangent = k[3].get<float>();
    }
    keys.push_back(key0);
  }
  // The range is kLargest written out by hand, so the two must change together.
  Note(key, "curve [[time, value(, inTangent, outTangent)], ...]", "each -100000 to 100000");
  return engine::FloatCurve(std::move(keys));
}

// Reads through Child and Int, so each name is logged under its own dotted path and range errors
// name the entry, not the table.
std::vector<std::pair<std::string, int>> Tuning::DistinctInts(std::string_view key, int min, int max) const {
  const Tuning table = Child(key);
  std::vector<std::pair<std::string, int>> entries;
  std::map<int, std::string> owners;
  for (const auto& [name, value] : table.Node().items()) {
    const int number = table.Int(name, min, max);
    // When the number is already in the map, emplace changes nothing and returns the earlier
    // entry. With "a": 3 and then "b": 3, the error is raised on b and names a as the owner.
    const auto [owner, fresh] = owners.emplace(number, name);
    if (!fresh) {
      table.Fail(name, "gives the number " + std::to_string(number) + " that " +
                           engine::QuoteForMessage(owner->second) + " already has");
    }
    entries.emplace_back(name, number);
  }
  return entries;
}

// Raw marks the list as read in full, so a caller that walks the entries must check them itself;
// unknown names inside them are not reported later.
const nlohmann::json& Tuning::List(std::string_view key, std::size_t minCount) const {
  const nlohmann::json& v = Raw(key);
  if (!v.is_array() || v.size() < minCount) {
    Fail(key, "must be a list of at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries"));
  }
  Note(key, "list", "at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries"));
  return v;
}

}  // namespace content
