#pragma once
#include <cstdint>

/// The four directions a swipe can take, each one command of the runner: up jumps, down bursts,
/// right and left dodge.
enum class DraggedDirection : std::int32_t { Up = 0, Down = 1, Right = 2, Left = 3 };

/// "Up", "Down", "Right" or "Left", as the game's events name them.
constexpr const char* DraggedDirectionName(DraggedDirection direction) {
  switch (direction) {
    case DraggedDirection::Up: return "Up";
    case DraggedDirection::Down: return "Down";
    case DraggedDirection::Right: return "Right";
    case DraggedDirection::Left: return "Left";
  }
  return "Unknown";
}
