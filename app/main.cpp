// endzone: draw a route, outrun the chasers, score, and knock the boss over the tiles.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  auto parsed = app::ParseArguments(arguments);
  if (const auto* error = std::get_if<app::UsageError>(&parsed)) {
    std::fprintf(stderr, "%s\n", error->message.c_str());
    return app::kExitBadInput;
  }
  const app::AppOptions& options = std::get<app::AppOptions>(parsed);
  if (options.help) {
    std::fputs(app::UsageText().data(), stdout);
    return app::kExitDone;
  }
  return app::RunApp(options);
}
