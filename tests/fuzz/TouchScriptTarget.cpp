// Fuzz target: the touch-script reader. Whatever the bytes, it answers with a script or one error
// line; a script it accepts holds only finite times and coordinates inside the range it promises,
// and flat "where" values, so playing it can neither overflow nor recurse.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <variant>

#include "app/TouchScript.h"
#include "fuzz/FuzzCheck.h"

namespace {

// Reads the fuzzer's bytes as text, parses them as a touch script and branches on the result: a
// refusal has its message checked, an accepted script has its steps passed one by one to
// CheckStep. CheckStep finds a step's type by trying the variant's alternatives in turn, then
// checks that type's fields with the two range helpers. This code keeps no state between inputs.
constexpr float kLargestCoordinate = 1e5f;

// isfinite rejects NaN and both infinities; the second test sets the lower bound, so 0.0 passes
// and -0.5 does not.
bool Finite(double seconds) { return std::isfinite(seconds) && seconds >= 0.0; }
// The limit itself passes, and NaN fails because a comparison with it is false.
bool OnScreenRange(engine::Vec2 p) {
  return std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate;
}

void CheckStep(const app::ScriptStep& step) {
  if (const auto* wait = std::get_if<app::WaitStep>(&step)) {
    FUZZ_CHECK(Finite(wait->seconds), "a wait of a negative or endless time was accepted");
  } else if (const auto* waitFor = std::get_if<app::WaitForStep>(&step)) {
    FUZZ_CHECK(Finite(waitFor->timeoutSeconds), "an endless timeout was accepted");
    FUZZ_CHECK(waitFor->where.is_object(), "\"where\" is not an object");
    for (const auto& [field, value] : waitFor->where.items()) {
      FUZZ_CHECK(!value.is_structured(), "a nested \"where\" value was accepted");
    }
  } else if (const auto* draw = std::get_if<app::DrawStep>(&step)) {
    FUZZ_CHECK(!draw->points.empty(), "a route without points was accepted");
    FUZZ_CHECK(Finite(draw->seconds), "a route of endless time was accepted");
    for (const app::RoutePoint& point : draw->points) {
      FUZZ_CHECK(point.fieldXz ? OnScreenRange(*point.fieldXz) : !point.target.empty(),
                 "a route point outside the field's range was accepted");
    }
  } else if (const auto* swipe = std::get_if<app::SwipeStep>(&step)) {
    // Pixels get isfinite alone because a swipe's length may be negative; Finite would turn down
    // -200.
    FUZZ_CHECK(std::isfinite(swipe->pixels) && Finite(swipe->seconds), "an endless swipe was accepted");
  } else if (const auto* tap = std::get_if<app::TapStep>(&step)) {
    FUZZ_CHECK(!tap->pixel || OnScreenRange(*tap->pixel), "a tap far off any screen was accepted");
  } else if (const auto* touch = std::get_if<app::TouchStep>(&step)) {
    FUZZ_CHECK(!touch->pixel || OnScreenRange(*touch->pixel), "a touch far off any screen was accepted");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The view copies nothing and takes its length from size, so the bytes need no terminating zero.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto script = app::ParseTouchScript(text, "fuzz.json");
  if (script.HasError()) {
    const std::string& message = script.GetError().message;
    FUZZ_CHECK(!message.empty(), "a refusal without a reason");
    FUZZ_CHECK(message.find('\n') == std::string::npos, "an error that is not one line");
    return 0;
  }
  for (const app::ScriptStep& step : script.Value().steps) CheckStep(step);
  return 0;
}
