/*
 * Turns a contact into an AddUpMass call while the boss exists and has not descended.
 */
#include "game/ai/BodyPartCollision.h"

#include "game/finalhit/AiBoss.h"

void BodyPartCollision::OnCollisionEnter(const engine::Collision& /*collision*/) {
  AiBoss* boss = AiBoss::Existing();
  if (boss && !boss->DescendedOnPostLevel) boss->AddUpMass();
}
