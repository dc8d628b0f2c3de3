#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

/// The stages of one frame, in the order the frame driver runs them. `FixedUpdate` and `Physics`
/// repeat once per fixed step (none while the time scale is 0); every other stage runs once.
enum class FrameStage : std::uint8_t {
  Time,           // the clock advances
  Input,          // touch records, then finger-down subscribers
  Start,          // Start of new components
  FixedUpdate,    // components' FixedUpdate, per fixed step
  Physics,        // the physics step with its trigger and contact callbacks, per fixed step
  Interpolation,  // after the fixed steps: interpolating bodies placed for this frame's picture
  Update,         // components' Update
  Routines,       // routines and delayed calls that are due
  Tweens,
  Animation,      // poses, then clip events
  Particles,
  LateUpdate,     // components' LateUpdate
  Audio,
  Cameras,        // live camera, blends, activation notices
  Render,
  EndOfFrame,     // deferred destruction, then a pending scene load (no system runs here)
};

inline constexpr std::array kFrameStages = {
    FrameStage::Time,     FrameStage::Input,      FrameStage::Start,   FrameStage::FixedUpdate,
    FrameStage::Physics,  FrameStage::Interpolation, FrameStage::Update, FrameStage::Routines,
    FrameStage::Tweens,   FrameStage::Animation,  FrameStage::Particles, FrameStage::LateUpdate,
    FrameStage::Audio,    FrameStage::Cameras,    FrameStage::Render,  FrameStage::EndOfFrame,
};

/// The stage's name as logs and tests show it ("FixedUpdate").
std::string_view FrameStageName(FrameStage stage);

/// A set of stages, for a system to say where it runs.
class FrameStages {
 public:
  constexpr FrameStages() = default;
  constexpr FrameStages(std::initializer_list<FrameStage> stages) {
    for (FrameStage s : stages) bits_ |= Bit(s);
  }
  constexpr bool Contains(FrameStage stage) const { return (bits_ & Bit(stage)) != 0; }
  friend constexpr FrameStages operator|(FrameStages a, FrameStages b) {
    FrameStages both;
    both.bits_ = a.bits_ | b.bits_;
    return both;
  }

 private:
  static constexpr std::uint32_t Bit(FrameStage stage) { return 1u << static_cast<unsigned>(stage); }
  std::uint32_t bits_ = 0;
};

}  // namespace engine
