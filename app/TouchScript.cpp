/*
 * Turns the text of a touch script into typed steps, giving up at the first problem. The JSON's
 * outer object is checked first, then each element of its list goes to a dispatcher that finds the
 * one action key and calls the parser for that kind. Parsers report through a returned text that
 * is empty on success, and each caller puts its own context in front, so a message ends up naming
 * file, step and key. A step reaches the caller only after its checks have passed.
 */
#include "app/TouchScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "content/ScriptTargets.h"
#include "engine/platform/MessageText.h"
#include "engine/platform/ShallowJson.h"

namespace app {
namespace {

using Json = nlohmann::json;

// Each parse helper returns an error text (empty when the value is fine); the caller adds the
// file and step to it.
using Problem = std::string;

// Must keep the order of the alternatives in ScriptStep, because StepKindName indexes this table
// with the variant's index: DrawStep is alternative 2, and entry 2 is "draw".
constexpr std::string_view kStepKinds[] = {"wait", "waitFor", "draw", "swipe", "tap", "touch"};

constexpr double kLargestCoordinate = kLargestScriptCoordinate;

// Accepts integers and fractions, but not true, false or numbers written as text. Not-a-number has
// to be stopped here: it compares false with everything, so the test `> kLargestCoordinate` in
// Coordinate would let it through.
std::optional<double> FiniteNumber(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// The range is checked while the value is still a double, so the narrowing to float cannot
// overflow. Both ends count as inside: 100000 passes, 100000.5 does not.
std::optional<float> Coordinate(const Json& value) {
  const auto number = FiniteNumber(value);
  if (!number || std::abs(*number) > kLargestCoordinate) return std::nullopt;
  return static_cast<float>(*number);
}

// Two coordinates [a, b], or nothing.
std::optional<engine::Vec2> CoordinatePair(const Json& value) {
  // The size test must come before the indexing, since reading past the end of a const JSON array
  // is undefined.
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  const auto a = Coordinate(value[0]);
  const auto b = Coordinate(value[1]);
  if (!a || !b) return std::nullopt;
  return engine::Vec2(*a, *b);
}

const std::string kCoordinateRange = "each from -" + engine::NumberForMessage(kLargestCoordinate) + " to " +
                                     engine::NumberForMessage(kLargestCoordinate);

// Reads an optional number key within [minimum, maximum]; `minimum` is exclusive when `aboveMinimum`.
Problem ReadNumber(const Json& step, const char* key, double minimum, bool aboveMinimum, double& out,
                   double maximum = kLongestScriptSeconds) {
  // An absent key is no problem and leaves `out` alone, so the default the caller put there
  // stands, such as 30 seconds for a timeout.
  if (!step.contains(key)) return {};
  const auto number = FiniteNumber(step[key]);
  // With a minimum of 0 and `aboveMinimum` set, 0 is refused and 0.001 accepted; the maximum
  // itself is accepted either way.
  const bool ok = number && (aboveMinimum ? *number > minimum : *number >= minimum) && *number <= maximum;
  if (!ok) {
    // Appended piece by piece: GCC 12 misreads a long chain of + on strings (-Wrestrict).
    Problem problem = "\"";
    problem.append(key).append("\" must be a number ").append(aboveMinimum ? "above " : "of at least ");
    problem.append(engine::NumberForMessage(minimum));
    problem.append(" and at most ").append(engine::NumberForMessage(maximum));
    return problem;
  }
  out = *number;
  return {};
}

// An empty `out` can mean the centre or a bad point; only the returned text tells the two apart.
Problem ReadPixel(const Json& value, std::optional<engine::Vec2>& out) {
  if (value.is_null() || (value.is_array() && value.empty())) return {};  // the screen centre
  out = CoordinatePair(value);
  if (!out) return "a screen point is [x, y] in pixels, " + kCoordinateRange;
  return {};
}

// A template because the known names come both as an initializer list (the keys of one step) and
// as the kStepKinds array.
template <typename Names>
Problem UnknownKey(std::string_view key, const Names& known) {
  const std::string_view nearest = engine::NearestName(key, known);
  return "unknown key " + engine::QuoteForMessage(key) + " (the nearest known key is " + engine::QuoteForMessage(nearest) + ")";
}

// Stops at the first key not allowed. nlohmann::json keeps object keys sorted, so with several
// unknown keys the one reported is first by name, not by place in the file.
Problem OnlyKeys(const Json& step, std::initializer_list<std::string_view> allowed) {
  for (const auto& [key, value] : step.items()) {
    bool known = false;
    for (std::string_view name : allowed) known = known || key == name;
    if (!known) return UnknownKey(key, allowed);
  }
  return {};
}

Problem ParseWait(const Json& step, ScriptStep& out) {
  WaitStep wait;
  if (auto problem = OnlyKeys(step, {"wait"}); !problem.empty()) return problem;
  // Indexing a const JSON object with a missing key is undefined rather than an insertion.
  // ParseStep calls this parser only after finding "wait", and the other step parsers lean on the
  // same guarantee for their action key.
  const auto seconds = FiniteNumber(step["wait"]);
  // Unlike a stroke's length or a timeout, a wait may be 0.
  if (!seconds || *seconds < 0.0 || *seconds > kLongestScriptSeconds) {
    return "\"wait\" must be a number of seconds of at least 0 and at most " + engine::NumberForMessage(kLongestScriptSeconds);
  }
  wait.seconds = *seconds;
  out = wait;
  return {};
}

Problem ParseWaitFor(const Json& step, ScriptStep& out) {
  WaitForStep waitFor;
  if (auto problem = OnlyKeys(step, {"waitFor", "where", "timeout"}); !problem.empty()) return problem;
  // The type is tested first because get<std::string>() throws on any other type, and parsing must
  // not throw.
  if (!step["waitFor"].is_string() || step["waitFor"].get<std::string>().empty()) {
    return "\"waitFor\" must be an event name";
  }
  waitFor.event = step["waitFor"].get<std::string>();
  // Without "where" the step keeps its default empty object, which requires no field values.
  if (step.contains("where")) {
    const Json& where = step["where"];
    if (!where.is_object()) return "\"where\" must be an object of field values";
    // Event fields are single values; a nested one could only be a hostile file's.
    for (const auto& [field, value] : where.items()) {
      if (value.is_structured()) {
        return "\"where\": " + engine::QuoteForMessage(field) + " must be a number, text, true, false or null";
      }
    }
    waitFor.where = where;
  }
  if (auto problem = ReadNumber(step, "timeout", 0.0, true, waitFor.timeoutSeconds); !problem.empty()) return problem;
  out = std::move(waitFor);
  return {};
}

Problem ParseDraw(const Json& step, ScriptStep& out) {
  DrawStep draw;
  if (auto problem = OnlyKeys(step, {"draw", "seconds"}); !problem.empty()) return problem;
  const Json& points = step["draw"];
  if (!points.is_array() || points.empty()) return "\"draw\" must be a list of at least one point";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Json& point = points[i];
    // Points are counted from 1 in messages, so points[0] is reported as point 1.
    const std::string where = "point " + std::to_string(i + 1) + " of \"draw\"";
    if (point.is_string()) {
      const std::string name = point.get<std::string>();
      // A misspelt target is refused while parsing, before any step has played.
      if (!content::IsScriptTarget(name)) {
        return where + " must be [x, z], \"runner\" or \"touchdown\", not " + engine::QuoteForMessage(name);
      }
      // Each route point carries either a name or coordinates: here the coordinates stay empty,
      // and further down the name does.
      draw.points.push_back(RoutePoint{std::nullopt, name});
      continue;
    }
    const auto fieldXz = CoordinatePair(point);
    if (!fieldXz) return where + " must be [x, z] in world units (" + kCoordinateRange + "), \"runner\" or \"touchdown\"";
    draw.points.push_back(RoutePoint{*fieldXz, std::string()});
  }
  if (auto problem = ReadNumber(step, "seconds", 0.0, true, draw.seconds); !problem.empty()) return problem;
  out = std::move(draw);
  return {};
}

Problem ParseSwipe(const Json& step, ScriptStep& out) {
  SwipeStep swipe;
  if (auto problem = OnlyKeys(step, {"swipe", "pixels", "seconds"}); !problem.empty()) return problem;
  static const std::pair<std::string_view, SwipeDirection> kDirections[] = {
      {"up", SwipeDirection::Up}, {"down", SwipeDirection::Down},
      {"left", SwipeDirection::Left}, {"right", SwipeDirection::Right}};
  bool known = false;
  // A value that is not text skips the lookup and gets the same message as an unknown direction.
  if (step["swipe"].is_string()) {
    for (const auto& [name, direction] : kDirections) {
      if (step["swipe"].get<std::string>() == name) {
        swipe.direction = direction;
        known = true;
      }
    }
  }
  if (!known) return "\"swipe\" must be \"up\", \"down\", \"left\" or \"right\"";
  // ReadNumber writes a double while the step holds a float. Starting from the step's own value
  // keeps the default: without the key, 150 goes out and comes back unchanged.
  double pixels = swipe.pixels;
  // The length is in pixels, so its upper limit is the coordinate limit, not the day that
  // ReadNumber assumes by default.
  if (auto problem = ReadNumber(step, "pixels", 0.0, true, pixels, kLargestCoordinate); !problem.empty()) return problem;
  swipe.pixels = static_cast<float>(pixels);
  if (auto problem = ReadNumber(step, "seconds", 0.0, true, swipe.seconds); !problem.empty()) return problem;
  out = swipe;
  return {};
}

Problem ParseTap(const Json& step, ScriptStep& out) {
  TapStep tap;
  if (auto problem = OnlyKeys(step, {"tap"}); !problem.empty()) return problem;
  // Both null and [] succeed and leave the pixel empty.
  if (auto problem = ReadPixel(step["tap"], tap.pixel); !problem.empty()) return "\"tap\": " + problem;
  out = tap;
  return {};
}

Problem ParseTouch(const Json& step, ScriptStep& out) {
  TouchStep touch;
  if (auto problem = OnlyKeys(step, {"touch"}); !problem.empty()) return problem;
  const Json& record = step["touch"];
  if (!record.is_object()) return "\"touch\" must be an object with \"phase\", \"x\" and \"y\"";
  // The inner object has its own set of keys, so it needs a second check besides the one on the
  // step.
  if (auto problem = OnlyKeys(record, {"phase", "x", "y"}); !problem.empty()) return "\"touch\": " + problem;
  static const std::pair<std::string_view, engine::TouchPhase> kPhases[] = {
      {"began", engine::TouchPhase::Began},         {"moved", engine::TouchPhase::Moved},
      {"stationary", engine::TouchPhase::Stationary}, {"ended", engine::TouchPhase::Ended},
      {"cancelled", engine::TouchPhase::Cancelled}};
  bool known = false;
  // The key must be known to exist before it is indexed, as the record is const. A missing phase
  // is an error; the default in TouchStep does not stand in for it.
  if (record.contains("phase") && record["phase"].is_string()) {
    for (const auto& [name, phase] : kPhases) {
      if (record["phase"].get<std::string>() == name) {
        touch.phase = phase;
        known = true;
      }
    }
  }
  if (!known) return "\"touch\": \"phase\" must be \"began\", \"moved\", \"stationary\", \"ended\" or \"cancelled\"";
  // True when exactly one of the two is present. With neither, the pixel stays empty.
  if (record.contains("x") != record.contains("y")) return "\"touch\": give both \"x\" and \"y\", or neither";
  if (record.contains("x")) {
    const auto x = Coordinate(record["x"]);
    const auto y = Coordinate(record["y"]);
    if (!x || !y) return "\"touch\": \"x\" and \"y\" must be numbers of pixels, " + kCoordinateRange;
    touch.pixel = engine::Vec2(*x, *y);
  }
  out = touch;
  return {};
}

Problem ParseStep(const Json& step, ScriptStep& out) {
  if (!step.is_object()) return "a step must be an object";
  std::string_view kind;
  // Goes through all the kinds instead of stopping at the first match, so that a step with two
  // actions is caught: {"tap": null, "wait": 1} is reported as both "wait" and "tap", in the
  // table's order.
  for (std::string_view name : kStepKinds) {
    if (!step.contains(name)) continue;
    if (!kind.empty()) {
      return "a step has one action, not both " + engine::QuoteForMessage(kind) + " and " + engine::QuoteForMessage(name);
    }
    kind = name;
  }
  if (kind.empty()) {
    Problem problem = "a step needs one of \"wait\", \"waitFor\", \"draw\", \"swipe\", \"tap\" or \"touch\"";
    // An empty object has no first key to quote, so it gets the plain message.
    if (!step.empty()) problem += ": " + UnknownKey(step.begin().key(), kStepKinds);
    return problem;
  }
  if (kind == "wait") return ParseWait(step, out);
  if (kind == "waitFor") return ParseWaitFor(step, out);
  if (kind == "draw") return ParseDraw(step, out);
  if (kind == "swipe") return ParseSwipe(step, out);
  if (kind == "tap") return ParseTap(step, out);
  // Only "touch" is left here; a kind added to kStepKinds needs its own line above.
  return ParseTouch(step, out);
}

}  // namespace

engine::Vec2 ClampToScriptRange(engine::Vec2 pixel) {
  const auto clamp = [](float value) {
    // Must come before std::clamp, which would hand not-a-number back unchanged. Infinities need
    // no such case: they become plus or minus 100000.
    if (std::isnan(value)) return 0.0f;
    // 100000 is exact as a float, so a clamped value written to a script and read back still
    // passes the range check in Coordinate.
    const auto largest = static_cast<float>(kLargestScriptCoordinate);
    return std::clamp(value, -largest, largest);
  };
  return {clamp(pixel.x), clamp(pixel.y)};
}

std::string_view StepKindName(const ScriptStep& step) {
  return kStepKinds[step.index()];
}

engine::Result<TouchScript> ParseTouchScript(std::string_view text, std::string_view fileName) {
  const std::string file = engine::EscapeForMessage(fileName);
  auto parsed = engine::ParseShallowJson(text);
  if (parsed.HasError()) return engine::Error{file + ": " + parsed.GetError().message};
  const Json& json = parsed.Value();
  // The object test comes first because the lines below look up keys in it.
  if (!json.is_object() || !json.contains("steps")) return engine::Error{file + ": a touch script is an object {\"steps\": [...]}"};
  if (auto problem = OnlyKeys(json, {"steps"}); !problem.empty()) return engine::Error{file + ": " + problem};
  if (!json["steps"].is_array()) return engine::Error{file + ": \"steps\" must be a list"};
  TouchScript script;
  const Json& steps = json["steps"];
  // An empty list is accepted and gives a script without steps.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ScriptStep step;
    // One bad step discards the whole script, including the steps already parsed. Steps are
    // counted from 1 in the message, whereas ScriptPlayer::CurrentStep counts from 0.
    if (auto problem = ParseStep(steps[i], step); !problem.empty()) {
      return engine::Error{file + ": step " + std::to_string(i + 1) + ": " + problem};
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace app
