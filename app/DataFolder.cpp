/*
 * Picks the data folder by trying SDL first and then two environment variables, where an empty one
 * counts as unset.
 */
#include "app/DataFolder.h"

#include <SDL.h>

#include <cstdlib>

namespace app {

std::filesystem::path DefaultDataFolder() {
  // SDL_GetPrefPath works before SDL_Init and makes the folder itself.
  if (char* sdlPath = SDL_GetPrefPath("endzone", "endzone")) {
    std::filesystem::path folder(sdlPath);
    // The path has copied the text, so SDL's buffer can be freed here.
    SDL_free(sdlPath);
    return folder;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "endzone";
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "endzone";
  }
  return {};
}

}  // namespace app
