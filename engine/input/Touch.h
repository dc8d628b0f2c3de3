#pragma once
#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger as seen in one frame. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // movement since the finger's previous record, pixels
};

/// The primary mouse button and pointer as the platform saw them this frame (pixels, y up).
struct MouseState {
  bool buttonHeld = false;
  glm::vec2 position{0.0f};
};

}  // namespace engine
