// A game-side header reaching up into the executable: game/ never includes app/.
#pragma once
#include <string>

#include "app/App.h"
