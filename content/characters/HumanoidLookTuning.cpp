/*
 * Copies a tuning node into a HumanoidLook value by value; a failed read throws, so no half-filled
 * look is returned.
 */
#include "content/characters/HumanoidLookTuning.h"

namespace content {

HumanoidLook ReadHumanoidLook(const Tuning& look) {
  HumanoidLook out;
  out.jersey = look.Color("jersey");
  out.jerseyTrim = look.Color("jerseyTrim");
  out.pants = look.Color("pants");
  out.skin = look.Color("skin");
  out.helmet = look.Color("helmet");
  out.faceGuard = look.Color("faceGuard");
  out.pads = look.Color("pads");
  out.shoes = look.Color("shoes");
  // Zero is accepted and makes BuildHumanoid leave off both jersey numbers.
  out.number = look.Int("number", 0, 99);
  out.scale = look.Float("scale", 0.25f, 4.0f);
  return out;
}

}  // namespace content
