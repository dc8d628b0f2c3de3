/*
 * Maps each frame stage to its display name; the returned views point at string literals, so they
 * stay valid for the whole run.
 */
#include "engine/core/FrameStage.h"

namespace engine {

std::string_view FrameStageName(FrameStage stage) {
  // Without a default case, compilers that check enum switches can report a stage that has no name
  // here.
  switch (stage) {
    case FrameStage::Time: return "Time";
    case FrameStage::Input: return "Input";
    case FrameStage::Start: return "Start";
    case FrameStage::FixedUpdate: return "FixedUpdate";
    case FrameStage::Physics: return "Physics";
    case FrameStage::Interpolation: return "Interpolation";
    case FrameStage::Update: return "Update";
    case FrameStage::Routines: return "Routines";
    case FrameStage::Tweens: return "Tweens";
    case FrameStage::Animation: return "Animation";
    case FrameStage::Particles: return "Particles";
    case FrameStage::LateUpdate: return "LateUpdate";
    case FrameStage::Audio: return "Audio";
    case FrameStage::Cameras: return "Cameras";
    case FrameStage::Render: return "Render";
    case FrameStage::EndOfFrame: return "EndOfFrame";
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer.
  return "Unknown";
}

}  // namespace engine
