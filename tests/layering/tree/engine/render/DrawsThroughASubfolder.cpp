// A render component's file that reaches the GL renderer by a path from its own folder.
#include "gl/GlRenderer.h"
