// Content wiring that reads input from SDL itself instead of the engine's input records.
#include "game/core/LevelManager.h"
#include <SDL.h>
