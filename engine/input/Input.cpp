#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Input::SubscriptionId Input::SubscribeFingerDown(FingerDownHandler handler) {
  const SubscriptionId id = nextId_++;
  subscribers_.push_back({id, std::move(handler)});
  return id;
}

void Input::UnsubscribeFingerDown(SubscriptionId id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void Input::BeginFrame(std::vector<Touch> touches, MouseState mouse) {
  // A claim holds through the frame its finger lifts in, and ends once the finger is gone or
  // comes down again as a new touch.
  std::erase_if(claimed_, [&](int id) {
    return std::none_of(touches.begin(), touches.end(),
                        [id](const Touch& t) { return t.fingerId == id && t.phase != TouchPhase::Began; });
  });
  touches_ = std::move(touches);
  previousHeld_ = mouse_.buttonHeld;
  mouse_ = mouse;
}

void Input::DispatchFingerDown() {
  for (const Touch& touch : touches_) {
    if (touch.phase != TouchPhase::Began) continue;
    // Handlers may unsubscribe themselves or others: walk a copy of the ids and re-check each.
    std::vector<SubscriptionId> ids;
    // A handler subscribed during this walk first hears the next began touch, which may be in the
    // same frame.
    ids.reserve(subscribers_.size());
    for (const Subscriber& s : subscribers_) ids.push_back(s.id);
    for (SubscriptionId id : ids) {
      auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                             [id](const Subscriber& s) { return s.id == id; });
      if (it == subscribers_.end()) continue;
      FingerDownHandler handler = it->handler;  // the subscriber may vanish while it runs
      handler(touch);
    }
  }
}

void Input::ClaimFinger(int fingerId) {
  if (!IsClaimed(fingerId)) claimed_.push_back(fingerId);
}

bool Input::IsClaimed(int fingerId) const { return std::find(claimed_.begin(), claimed_.end(), fingerId) != claimed_.end(); }

void Input::Clear() {
  claimed_.clear();
  touches_.clear();
  mouse_ = {};
  previousHeld_ = false;
}

}  // namespace engine
