// A game-side source that stays on the engine core: it must pass. The commented-out include below
// is not an include.
#include <cmath>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/LevelManager.h"
// #include <GLES3/gl3.h>

float Half(float value) { return value * 0.5f; }
