#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

namespace app {

// A touch script is a list of steps run in order, each a sequence of frames of finger 0.
// Screen positions are pixels with the origin bottom-left and y up, as in touch records.

/// Largest screen or field coordinate a script holds, in pixels or world units: far beyond any
/// screen or field, and small enough that floats and the sums made of them stay finite.
inline constexpr double kLargestScriptCoordinate = 1e5;
/// Longest wait, timeout or stroke a script holds, in seconds (a day).
inline constexpr double kLongestScriptSeconds = 86400.0;

/// `pixel` brought within ±kLargestScriptCoordinate on each axis (a point behind the camera
/// projects millions of pixels away; not a number goes to 0), so every touch a script makes can
/// be written down as one again.
engine::Vec2 ClampToScriptRange(engine::Vec2 pixel);

/// `{"wait": S}`: S seconds of real time with no touch.
struct WaitStep {
  double seconds = 0.0;
};

/// `{"waitFor": NAME, "where": {...}, "timeout": S}`: no touch until the game emits the event
/// NAME with those field values; past `timeoutSeconds` of real time the run fails (exit status 3).
struct WaitForStep {
  std::string event;
  nlohmann::json where = nlohmann::json::object();  // field name -> required single value
  double timeoutSeconds = 30.0;
};

/// One point of a drawn route: a spot on the field's surface (world x and z) or a named target
/// looked up in the scene when the step runs ("runner", "touchdown").
struct RoutePoint {
  std::optional<engine::Vec2> fieldXz;
  std::string target;  // set when fieldXz is empty
};

/// `{"draw": [P, ...], "seconds": S}`: down on the first point, through the others evenly over S
/// seconds of real time (one moved sample per frame), up on the last.
struct DrawStep {
  std::vector<RoutePoint> points;
  double seconds = 1.0;
};

enum class SwipeDirection { Up, Down, Left, Right };

/// `{"swipe": DIR, "pixels": N, "seconds": S}`: a straight stroke from the screen centre.
struct SwipeStep {
  SwipeDirection direction = SwipeDirection::Up;
  float pixels = 150.0f;
  double seconds = 0.15;
};

/// `{"tap": [X, Y]}`: down on one frame, up on the next; no position means the screen centre.
struct TapStep {
  std::optional<engine::Vec2> pixel;
};

/// `{"touch": {"phase": P, "x": X, "y": Y}}`: one raw frame; no position means the centre.
struct TouchStep {
  engine::TouchPhase phase = engine::TouchPhase::Began;
  std::optional<engine::Vec2> pixel;
};

using ScriptStep = std::variant<WaitStep, WaitForStep, DrawStep, SwipeStep, TapStep, TouchStep>;

/// A whole script, checked and ready to play.
struct TouchScript {
  std::vector<ScriptStep> steps;
};

/// Short name of a step's kind for messages ("draw", "waitFor", ...).
std::string_view StepKindName(const ScriptStep& step);

/// Parses and checks a script. `fileName` only names the file in the error line, which says
/// which step and key is wrong. Nothing throws.
engine::Result<TouchScript> ParseTouchScript(std::string_view text, std::string_view fileName);

}  // namespace app
