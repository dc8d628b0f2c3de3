#pragma once
#include <cstdint>

/// What a chaser is doing; the brain is the one place that enters a state.
enum class AiState : std::int32_t {
  Idle = 0,    // does not see the runner: stands and keeps turning to face him
  Chase = 1,   // sees him and runs after him
  Jump = 2,    // the jump attack's lunge
  Tackle = 3,  // the tackle attack's lunge
};

/// The attack a chaser holds ready (kept by its field of view).
enum class AiActions : std::int32_t {
  JumpOnPlayer = 0,      // performed as AiState::Jump
  TackleIntoPlayer = 1,  // performed as AiState::Tackle
};
