/*
 * Polls the phase late in each frame; with no switcher the mesh stays hidden.
 */
#include "game/arena/ShownInPathPhase.h"

#include "game/core/PhaseSwitcher.h"

void ShownInPathPhase::LateUpdate() {
  if (!shown) return;
  const PhaseSwitcher* phases = PhaseSwitcher::Existing();
  shown->drawn = phases && phases->currentPhase == PhaseSwitcher::Phase::Path;
}
