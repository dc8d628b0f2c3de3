// tuning_units: the units document of the level tuning file, from what the level build reads.
//
// Builds the level once, as the game's content check does, and prints every key it read as a
// table: the key's full dotted path, the kind of value it takes, the range the reader accepts
// and the default an optional key falls back to. A key read whole (a list, a raw table) is one
// row; an optional key the file leaves out is listed too, marked so, and a key the build only
// looks up for its presence (whose value it does not read) is listed as "present or not".
//
//   tuning_units [--content FILE]

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "content/LevelScene.h"
#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
  const char* contentFile = nullptr;
  if (argc == 3 && std::strcmp(argv[1], "--content") == 0) {
    contentFile = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: tuning_units [--content FILE]\n");
    return 2;
  }
  engine::Runtime runtime;
  const engine::Runtime::CurrentScope current = runtime.MakeCurrent();
  if (contentFile) {
    std::ifstream in(contentFile, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "tuning_units: cannot read %s\n", contentFile);
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (auto used = content::UseLevelJson(text.str(), contentFile); used.HasError()) {
      std::fprintf(stderr, "%s\n", used.GetError().message.c_str());
      return 2;
    }
  }
  const auto asked = content::LevelJsonKeysAsked();
  if (asked.HasError()) {
    std::fprintf(stderr, "%s\n", asked.GetError().message.c_str());
    return 2;
  }
  const content::Tuning::KeyLog& log = asked.Value();
  std::printf("# Tuning keys of %s\n\n", contentFile ? contentFile : "content/level.json");
  std::printf("| key | kind | range | default |\n|---|---|---|---|\n");
  int rows = 0;
  for (const std::string& key : log.taken) {
    const auto use = log.uses.find(key);
    // Read raw (a table its reader walks itself): no kind or range of the reader's own.
    const content::Tuning::KeyLog::Use none{"value", "checked by its reader", ""};
    const content::Tuning::KeyLog::Use& shown = use == log.uses.end() ? none : use->second;
    std::printf("| `%s` | %s | %s | %s |\n", key.c_str(), shown.kind.c_str(), shown.range.c_str(), shown.fallback.c_str());
    ++rows;
  }
  for (const std::string& key : log.lookedUp) {
    if (log.taken.contains(key)) continue;
    const auto use = log.uses.find(key);
    if (use == log.uses.end()) {
      std::printf("| `%s` | present or not (optional) | | |\n", key.c_str());
    } else {
      std::printf("| `%s` | %s (optional) | %s | %s |\n", key.c_str(), use->second.kind.c_str(),
                  use->second.range.c_str(), use->second.fallback.c_str());
    }
    ++rows;
  }
  std::printf("\n%d keys.\n", rows);
  return 0;
}
