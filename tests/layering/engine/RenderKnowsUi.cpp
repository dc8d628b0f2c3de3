// A render component that reads the UI: render components may not include engine/ui/.
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Canvas.h"
