/*
 * Looks both references up once at creation, so a runner spawned later leaves Target empty.
 */
#include "game/ai/AiBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/ai/AiBrain.h"
#include "game/player/PlayerForward.h"

void AiBase::Awake() {
  myBrain = GetComponent<AiBrain>();
  if (PlayerForward* runner = scene().FindObjectOfType<PlayerForward>()) Target = runner->transform().GetChild(0);
}
