/*
 * Gathers SDL finger and mouse events between frames and turns the fingers into one touch record
 * each per frame. Events only update the stored position and flags of a finger; phases and deltas
 * are worked out when the frame is taken, by comparing with what was last reported. Both input
 * paths convert to pixels with y up, using the sizes set beforehand. Cancelling merely marks
 * fingers, which the next taken frame then reports and drops.
 */
#include "app/SdlTouchInput.h"

#include <algorithm>

namespace app {

void SdlTouchInput::SetSurface(engine::Vec2 drawablePixels, engine::Vec2 windowUnits) {
  // At least 1 by 1, so the division in MousePixels stays defined when a size of 0 is passed in.
  drawable_ = glm::max(drawablePixels, engine::Vec2(1.0f));
  window_ = glm::max(windowUnits, engine::Vec2(1.0f));
}

void SdlTouchInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_FINGERDOWN: {
      Finger finger;
      finger.device = event.tfinger.touchId;
      finger.finger = event.tfinger.fingerId;
      finger.id = LowestFreeId();
      finger.position = FingerPixels(event.tfinger.x, event.tfinger.y);
      finger.lastReported = finger.position;
      fingers_.push_back(finger);
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (Finger* finger = FindFinger(event.tfinger.touchId, event.tfinger.fingerId)) {
        finger->position = FingerPixels(event.tfinger.x, event.tfinger.y);
        finger->lifted = event.type == SDL_FINGERUP;
      }
      break;
    case SDL_MOUSEMOTION:
      // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID; those touches are
      // already tracked as fingers, so they must not move the mouse too.
      if (event.motion.which != SDL_TOUCH_MOUSEID) mouse_.position = MousePixels(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
        mouse_.buttonHeld = event.type == SDL_MOUSEBUTTONDOWN;
        mouse_.position = MousePixels(event.button.x, event.button.y);
      }
      break;
    default:
      break;
  }
}

std::vector<engine::Touch> SdlTouchInput::TakeFrame() {
  // Reused ids break the order of arrival: with 0 and 1 held, lifting 0 and pressing again appends
  // a new 0 behind 1.
  std::sort(fingers_.begin(), fingers_.end(), [](const Finger& a, const Finger& b) { return a.id < b.id; });
  std::vector<engine::Touch> touches;
  std::vector<Finger> kept;
  for (Finger& finger : fingers_) {
    engine::Touch touch;
    touch.fingerId = finger.id;
    touch.position = finger.position;
    // Several motion events within a frame collapse into one delta from the last record.
    touch.deltaPosition = finger.position - finger.lastReported;
    bool keep = true;
    if (finger.cancelled) {
      // A finger that never showed needs no cancelling.
      if (finger.reportedBegan) {
        touch.phase = engine::TouchPhase::Cancelled;
        touches.push_back(touch);
      }
      continue;
    }
    if (!finger.reportedBegan) {
      touch.phase = engine::TouchPhase::Began;
      touch.deltaPosition = engine::Vec2(0.0f);
      finger.reportedBegan = true;  // a lift in the same frame is reported next frame
    } else if (finger.lifted) {
      touch.phase = engine::TouchPhase::Ended;
      keep = false;
    } else {
      touch.phase = touch.deltaPosition == engine::Vec2(0.0f) ? engine::TouchPhase::Stationary
                                                                : engine::TouchPhase::Moved;
    }
    finger.lastReported = finger.position;
    touches.push_back(touch);
    if (keep) kept.push_back(finger);
  }
  fingers_ = std::move(kept);
  return touches;
}

void SdlTouchInput::CancelAll() {
  for (Finger& finger : fingers_) finger.cancelled = true;
  mouse_.buttonHeld = false;
}

SdlTouchInput::Finger* SdlTouchInput::FindFinger(SDL_TouchID device, SDL_FingerID finger) {
  for (Finger& known : fingers_) {
    // A lifted finger stays listed until its end is reported. Skipping it here means a new press
    // with the same SDL ids gets its own entry, and later events reach that one.
    if (known.device == device && known.finger == finger && !known.lifted && !known.cancelled) return &known;
  }
  return nullptr;
}

// With ids 0 and 2 listed this gives 1. Lifted or cancelled fingers hold their id until TakeFrame
// drops them.
int SdlTouchInput::LowestFreeId() const {
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    if (!taken) return id;
  }
}

engine::Vec2 SdlTouchInput::FingerPixels(float normalisedX, float normalisedY) const {
  // SDL gives 0..1 across the window from its top-left corner.
  return {normalisedX * drawable_.x, (1.0f - normalisedY) * drawable_.y};
}

engine::Vec2 SdlTouchInput::MousePixels(int x, int y) const {
  // On a 390 x 844 window with a 780 x 1688 drawable the scale is 2, so mouse (100, 44) becomes
  // (200, 1688 - 88) = (200, 1600).
  const engine::Vec2 scale = drawable_ / window_;
  return {static_cast<float>(x) * scale.x, drawable_.y - static_cast<float>(y) * scale.y};
}

}  // namespace app
