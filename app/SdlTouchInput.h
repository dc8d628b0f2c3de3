#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

namespace app {

/// Turns SDL's finger and mouse events into this frame's touch records. With the SDL hints the
/// app sets, the left mouse button arrives as a finger of SDL_MOUSE_TOUCHID, so the mouse is one
/// more finger. Fingers are keyed by (touch device, finger) and given the lowest free engine
/// finger id, so the first finger down is finger 0 and ids stay put while fingers are held.
///
/// Feed every event of a frame with `Handle`, then call `TakeFrame` once: a finger that went down
/// and up between two frames still shows as began in this frame and ended in the next.
class SdlTouchInput {
 public:
  /// The drawable size in pixels, for SDL's normalised finger positions, and the window size in
  /// SDL's logical units, for mouse positions (they differ on high-DPI screens).
  void SetSurface(engine::Vec2 drawablePixels, engine::Vec2 windowUnits);

  /// Takes one SDL event; events other than finger and mouse ones are ignored.
  void Handle(const SDL_Event& event);

  /// This frame's records, one per finger (began, moved, stationary, ended or cancelled), ordered
  /// by finger id. Ended and cancelled fingers are dropped afterwards.
  std::vector<engine::Touch> TakeFrame();
  /// The mouse as this frame ends: left button held, pointer in pixels (y up).
  engine::MouseState Mouse() const { return mouse_; }

  /// Cancels every finger (focus lost, app sent to the background): the next frame reports each
  /// as cancelled, since the lifts that follow may never arrive.
  void CancelAll();
  /// Fingers known now, whatever their phase.
  std::size_t FingerCount() const { return fingers_.size(); }

 private:
  struct Finger {
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
    int id = 0;                       // engine finger id
    engine::Vec2 position{0.0f};      // pixels, y up
    engine::Vec2 lastReported{0.0f};  // position in the previous record
    bool reportedBegan = false;       // a began record was handed out
    bool lifted = false;
    bool cancelled = false;
  };

  Finger* FindFinger(SDL_TouchID device, SDL_FingerID finger);
  int LowestFreeId() const;
  engine::Vec2 FingerPixels(float normalisedX, float normalisedY) const;
  engine::Vec2 MousePixels(int x, int y) const;

  std::vector<Finger> fingers_;
  engine::MouseState mouse_;
  engine::Vec2 drawable_{390.0f, 844.0f};
  engine::Vec2 window_{390.0f, 844.0f};
};

}  // namespace app
