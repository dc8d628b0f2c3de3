// An engine source naming a game header through a detour that starts in the engine's folder.
#include "engine/../game/core/LevelManager.h"
