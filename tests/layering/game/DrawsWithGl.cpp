// A game-side source that draws for itself: the game layer must be refused GL.
#include <vector>

#include <GLES3/gl3.h>

void ClearTheScreen() { glClear(GL_COLOR_BUFFER_BIT); }
