/*
 * Plays a touch script frame by frame as the touches of a single finger. NextFrame hands the
 * current step to its Advance overload, which emits this frame's touches, skips on to the next
 * step or fails with a message. BeginStep resets the time, frame count and collected events that
 * belong to one step, while the finger state kept by Record carries over between steps. Game
 * events arrive through a bus listener between calls and are held for the step that is waiting.
 */
#include "app/ScriptPlayer.h"

#include "engine/core/Runtime.h"
#include "engine/platform/MessageText.h"

#include <algorithm>
#include <utility>

namespace app {
namespace {

// Real times are sums of float frame deltas: a step of exactly 1 s at 60 frames a second must
// end on its 60th frame, not the 61st.
constexpr double kTimeEpsilon = 1e-6;

// Fields of the event that the step does not mention are ignored, and an empty condition matches
// on the name alone.
bool Matches(const WaitForStep& step, std::string_view name, const engine::GameEvents::Fields& fields) {
  if (name != step.event) return false;
  for (const auto& [key, value] : step.where.items()) {
    if (!fields.contains(key) || fields[key] != value) return false;
  }
  return true;
}

engine::Vec2 SwipeVector(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::Up: return {0.0f, 1.0f};  // screen y grows upwards
    case SwipeDirection::Down: return {0.0f, -1.0f};
    case SwipeDirection::Left: return {-1.0f, 0.0f};
    case SwipeDirection::Right: return {1.0f, 0.0f};
  }
  return {0.0f, 0.0f};
}

}  // namespace

ScriptPlayer::ScriptPlayer(TouchScript script, ScriptWorld world)
    : ScriptPlayer(std::move(script), std::move(world), engine::Runtime::Current().events) {}

ScriptPlayer::ScriptPlayer(TouchScript script, ScriptWorld world, engine::EventBus& events)
    : script_(std::move(script)), world_(std::move(world)), eventBus_(events) {
  listener_ = eventBus_.AddListener(
      [this](std::string_view name, const engine::GameEvents::Fields& fields) { events_.emplace_back(name, fields); });
  // The first step's time counts from real time 0, not from the first call of NextFrame.
  BeginStep(0, 0.0);
}

// The listener captures this, so it must be gone before the player is; the bus has to outlive the
// player.
ScriptPlayer::~ScriptPlayer() { eventBus_.RemoveListener(listener_); }

ScriptPlayer::FrameResult ScriptPlayer::NextFrame(double frameRealtime) {
  while (stepIndex_ < script_.steps.size()) {
    Outcome outcome = std::visit([&](const auto& step) { return Advance(step, frameRealtime); },
                                 script_.steps[stepIndex_]);
    if (auto* failed = std::get_if<ScriptFailed>(&outcome)) return std::move(*failed);
    if (std::holds_alternative<Skip>(outcome)) {
      // A skipped step uses up no frame: the loop lets the next step act in this same call. That
      // step therefore begins at the last frame that emitted, or a wait following another wait
      // would last a frame longer than one following a tap.
      BeginStep(stepIndex_ + 1, lastFrameTime_);
      continue;
    }
    Emit& emit = std::get<Emit>(outcome);
    lastFrameTime_ = frameRealtime;
    ++stepFrames_;
    // The next step begins before these touches are returned, so events the game raises in answer
    // to them are kept for a wait that follows.
    if (emit.lastFrame) BeginStep(stepIndex_ + 1, frameRealtime);
    return std::move(emit.touches);
  }
  return ScriptFinished{};
}

void ScriptPlayer::BeginStep(std::size_t index, double now) {
  stepIndex_ = index;
  stepBegin_ = now;
  stepFrames_ = 0;
  strokeArrived_ = false;
  // An event that ended one wait cannot end the next one too: two waits for the same event need it
  // to come twice.
  events_.clear();
}

ScriptPlayer::Outcome ScriptPlayer::Advance(const WaitStep& step, double frameRealtime) {
  if (frameRealtime - stepBegin_ + kTimeEpsilon >= step.seconds) return Skip{};
  return Emit{};
}

ScriptPlayer::Outcome ScriptPlayer::Advance(const WaitForStep& step, double frameRealtime) {
  // Events are looked at before the timeout, so one that has arrived by this frame still counts
  // even if the time is already up.
  for (const auto& [name, fields] : events_) {
    if (Matches(step, name, fields)) return Skip{};
  }
  if (frameRealtime - stepBegin_ > step.timeoutSeconds + kTimeEpsilon) {
    // Both come from the script: quoted and dumped so control characters stay escapes.
    std::string wanted = engine::QuoteForMessage(step.event);
    if (!step.where.empty()) wanted += " where " + step.where.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return ScriptFailed{StepLabel() + ": no event " + wanted + " came within " +
                        engine::NumberForMessage(step.timeoutSeconds) + " s"};
  }
  return Emit{};
}

ScriptPlayer::Outcome ScriptPlayer::Advance(const DrawStep& step, double frameRealtime) {
  return AdvanceStroke(step.seconds, frameRealtime, [&](float fraction) { return RoutePointAt(step, fraction); });
}

ScriptPlayer::Outcome ScriptPlayer::Advance(const SwipeStep& step, double frameRealtime) {
  const engine::Vec2 start = ScreenCentre();
  // On a 390 x 844 screen, 200 pixels up runs from (195, 422) to (195, 622).
  const engine::Vec2 end = start + SwipeVector(step.direction) * step.pixels;
  return AdvanceStroke(step.seconds, frameRealtime,
                       [&](float fraction) -> StrokePoint { return start + (end - start) * fraction; });
}

ScriptPlayer::Outcome ScriptPlayer::Advance(const TapStep& step, double /*frameRealtime*/) {
  const engine::Vec2 at = step.pixel.value_or(ScreenCentre());
  // The press and the release take a frame each, so the game sees the finger down for one frame
  // before it lifts.
  if (stepFrames_ == 0) return Emit{{Record(engine::TouchPhase::Began, at)}, false};
  return Emit{{Record(engine::TouchPhase::Ended, at)}, true};
}

ScriptPlayer::Outcome ScriptPlayer::Advance(const TouchStep& step, double /*frameRealtime*/) {
  return Emit{{Record(step.phase, step.pixel.value_or(ScreenCentre()))}, true};
}

// Time runs from the frame of the Began touch. A 0.5 s stroke begun at 1.0 s is about halfway at
// 1.25 s and arrives at 1.5 s, still as a Moved touch; the frame after that sends Ended at the
// same fraction. The end point is thus reached before the finger lifts, however long the frames
// are.
ScriptPlayer::Outcome ScriptPlayer::AdvanceStroke(double seconds, double frameRealtime,
                                                  const std::function<StrokePoint(float)>& at) {
  float fraction = 0.0f;
  engine::TouchPhase phase = engine::TouchPhase::Moved;
  if (stepFrames_ == 0) {
    strokeStart_ = frameRealtime;
    phase = engine::TouchPhase::Began;
  } else if (strokeArrived_) {
    fraction = 1.0f;
    phase = engine::TouchPhase::Ended;
  } else {
    const double elapsed = frameRealtime - strokeStart_ + kTimeEpsilon;
    fraction = static_cast<float>(std::min(elapsed / seconds, 1.0));
    strokeArrived_ = elapsed >= seconds;
    if (strokeArrived_) fraction = 1.0f;
  }
  StrokePoint point = at(fraction);
  if (auto* failed = std::get_if<ScriptFailed>(&point)) return std::move(*failed);
  return Emit{{Record(phase, std::get<engine::Vec2>(point))}, phase == engine::TouchPhase::Ended};
}

ScriptPlayer::StrokePoint ScriptPlayer::RoutePointAt(const DrawStep& step, float fraction) const {
  // Targets move (the runner walks between strokes), so the route is looked up every frame.
  std::vector<engine::Vec3> route;
  route.reserve(step.points.size());
  for (const RoutePoint& point : step.points) {
    if (point.fieldXz) {
      route.emplace_back(point.fieldXz->x, world_.fieldSurfaceY, point.fieldXz->y);
      continue;
    }
    const std::optional<engine::Vec3> found = world_.findTarget(point.target);
    if (!found) return ScriptFailed{StepLabel() + ": the route point " + engine::QuoteForMessage(point.target) + " is not in the scene"};
    // The point is where the target stands on the field's surface.
    route.emplace_back(found->x, world_.fieldSurfaceY, found->z);
  }

  // The fraction is a share of the route's whole length, so the finger keeps an even pace over
  // long and short legs alike. With legs of 4 and 6 and a fraction of 0.7, remaining starts at 7,
  // the first leg takes 4, and the 3 left lie halfway along the second.
  float total = 0.0f;
  for (std::size_t i = 1; i < route.size(); ++i) total += glm::distance(route[i - 1], route[i]);
  // Needs at least one route point. At fraction 1 the last point is used as it is, without
  // rounding from the walk below.
  engine::Vec3 world = route.back();
  float remaining = fraction * total;
  if (fraction < 1.0f) {
    world = route.front();
    for (std::size_t i = 1; i < route.size(); ++i) {
      const float length = glm::distance(route[i - 1], route[i]);
      // Two equal points make a leg of length 0, which is passed over rather than divided by.
      if (remaining <= length && length > 0.0f) {
        world = route[i - 1] + (route[i] - route[i - 1]) * (remaining / length);
        break;
      }
      remaining -= length;
      world = route[i];
    }
  }
  const std::optional<engine::Vec2> pixel = world_.project(world);
  if (!pixel) return ScriptFailed{StepLabel() + ": the scene has no main camera to aim the route through"};
  return *pixel;
}

engine::Touch ScriptPlayer::Record(engine::TouchPhase phase, engine::Vec2 position) {
  engine::Touch touch;
  touch.fingerId = 0;
  touch.phase = phase;
  // What the game gets is what --record writes down: it must read back as a script's touch.
  position = ClampToScriptRange(position);
  touch.position = position;
  // The change in position is measured between clamped positions and is zero for a Began touch or
  // when no finger was down. A finger at x = 100 that moves to 130 reports 30, even when separate
  // touch steps made the two touches.
  const bool continuing = fingerDown_ && phase != engine::TouchPhase::Began;
  touch.deltaPosition = continuing ? position - fingerPosition_ : engine::Vec2(0.0f);
  fingerDown_ = phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Cancelled;
  fingerPosition_ = position;
  return touch;
}

engine::Vec2 ScriptPlayer::ScreenCentre() const { return world_.screenSize() * 0.5f; }

// Steps are counted from 1 in messages. The index must still be that of a real step, which holds
// while an Advance overload runs.
std::string ScriptPlayer::StepLabel() const {
  return "script step " + std::to_string(stepIndex_ + 1) + " (" +
         std::string(StepKindName(script_.steps[stepIndex_])) + ")";
}

}  // namespace app
