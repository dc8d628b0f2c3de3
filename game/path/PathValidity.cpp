/*
 * Compares a ground point's z with thresholds along the field and switches on the highlights it
 * has passed. A finger moving back leaves lit sections lit; ClearHighlights puts them out. The
 * touchdown highlight depends on PathReachedTouchDown instead of z, so the flag must be set before
 * the call that should light it.
 */
#include "game/path/PathValidity.h"

#include "engine/core/GameObject.h"
#include "game/finalhit/AiBoss.h"

void PathValidity::Awake() {
  Singleton::Awake();
  if (TouchDown) TouchDown->gameObject().name = TOUCHDOWN_OBJ_NAME;
}

void PathValidity::CreateHighlights(engine::Vec3 CurrentPoint) {
  if (StartHighlight && CurrentPoint.z > startPointPassPointOnZAxis && !StartHighlight->ActiveInHierarchy()) {
    StartHighlight->SetActive(true);
  }
  // While the highlight is lit, further calls skip this block, so the boss keeps the point that
  // lit it.
  if (TouchdownHighlight && PathReachedTouchDown && !TouchdownHighlight->ActiveInHierarchy()) {
    TouchdownHighlight->SetActive(true);
    // Where the route enters the zone: the boss walks into line with it when the run starts.
    if (AiBoss* boss = AiBoss::Existing()) boss->AssignFinalPoint(CurrentPoint);
  }
  if (!groundHighlightsParent) return;
  // Each section has its own threshold, so a fast finger leaves no gaps. With the start line at 5
  // and z at 27, sections 0, 1 and 2 (thresholds 5, 15 and 25) light in one call.
  for (int i = 0; i < CurrentLevelGrounds; ++i) {
    engine::Transform* highlight = groundHighlightsParent->GetChild(i);
    if (!highlight) break;
    if (CurrentPoint.z > startPointPassPointOnZAxis + kSectionLength * static_cast<float>(i) &&
        !highlight->gameObject().ActiveInHierarchy()) {
      highlight->gameObject().SetActive(true);
    }
  }
}

void PathValidity::ClearHighlights() {
  if (TouchdownHighlight) TouchdownHighlight->SetActive(false);
  if (StartHighlight) StartHighlight->SetActive(false);
  if (!groundHighlightsParent) return;
  for (engine::Transform* child : groundHighlightsParent->Children()) child->gameObject().SetActive(false);
}
