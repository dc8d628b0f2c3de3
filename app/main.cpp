// endzone: draw a route, outrun the chasers, score, and knock the boss over the tiles.
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/StandardStreams.h"

// Turns the command line into options and runs the game with them, returning early with an exit
// code for bad arguments, a help request or events wanted on a closed standard output.
int main(int argc, char** argv) {
  const app::ClosedStreams closed = app::OpenClosedStandardStreams();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const auto parsed = app::ParseArguments(arguments);
  if (parsed.HasError()) {
    std::fprintf(stderr, "%s\n", parsed.GetError().message.c_str());
    return app::kExitBadInput;
  }
  // Refers into parsed, which must therefore outlive the run.
  const app::AppOptions& options = parsed.Value();
  if (options.help) {
    std::fputs(app::UsageText().data(), stdout);
    return app::kExitDone;
  }
  // Tested after help, so --help with --events still prints the usage and returns kExitDone.
  if (options.events && closed.output) {
    std::fputs("endzone: --events: standard output is closed\n", stderr);
    return app::kExitStartupFailed;
  }
  return app::RunApp(options);
}
