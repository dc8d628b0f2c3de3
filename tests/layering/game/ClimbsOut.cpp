// A game source reaching the content layer by climbing out of its folder: refused for the `..`.
#include <string>
#include "../../content/Tuning.h"
