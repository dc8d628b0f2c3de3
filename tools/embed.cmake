# Turns a text file into a C++ source holding it as one string, so the executable needs no data folder.
file(READ ${INPUT} text HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${text}")
file(WRITE ${OUTPUT} "// Generated from content/level.json at build time.\n#include <string_view>\nnamespace content {\nstatic const unsigned char kLevelJsonBytes[] = {${bytes} 0x00};\nstd::string_view EmbeddedLevelJson() { return {reinterpret_cast<const char*>(kLevelJsonBytes), sizeof(kLevelJsonBytes) - 1}; }\n}\n")
