/*
 * Forwards time scale changes as game events, keeping the listener's id from Awake so OnDestroy
 * can remove it.
 */
#include "game/services/TimeScaleReporter.h"

#include "engine/platform/GameEvents.h"
#include "engine/time/Clock.h"

void TimeScaleReporter::Awake() {
  listener_ = Time().AddTimeScaleListener([](float scale) { engine::GameEvents::Emit("TimeScale", {{"scale", scale}}); });
}

void TimeScaleReporter::OnDestroy() { Time().RemoveTimeScaleListener(listener_); }
