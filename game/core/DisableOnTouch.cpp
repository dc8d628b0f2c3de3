#include "game/core/DisableOnTouch.h"

#include "engine/core/GameObject.h"
#include "engine/platform/GameEvents.h"
#include "engine/time/Clock.h"

void DisableOnTouch::OnEnable() {
  subscription_ = GetInput().SubscribeFingerDown([this](const engine::Touch& finger) { DisableObject(finger); });
}

void DisableOnTouch::OnDisable() {
  GetInput().UnsubscribeFingerDown(subscription_);
  subscription_ = 0;
}

void DisableOnTouch::DisableObject(const engine::Touch& finger) {
  // The touch that hides the overlay is spent on it: the route input does not take it for a stroke.
  GetInput().ClaimFinger(finger.fingerId);
  Time().SetTimeScale(1.0f);
  gameObject().SetActive(false);
  if (!reportAs.empty()) engine::GameEvents::Emit("Tutorial", {{"name", reportAs}, {"shown", false}});
}
