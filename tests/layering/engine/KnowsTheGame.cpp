// An engine source that knows the game it runs: the engine never includes game/.
#  include "game/core/LevelManager.h"
