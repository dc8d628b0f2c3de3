// The GL renderer's own kind of source: GL is what this layer is for.
#include <GLES3/gl3.h>

#include "engine/render/RenderRegistry.h"
#include "engine/ui/UiDrawList.h"
