/*
 * Compares the output paths of a run with the other files it names. CheckOutputsAreNotInputs lists
 * the outputs, then a longer list that starts with those same outputs and goes on to the inputs
 * and data files, and SameFile judges the pairs. The first clash found becomes the error.
 */
#include "app/OutputCheck.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/MessageText.h"

namespace app {
namespace {

struct NamedFile {
  std::string role;  // "--script", "the preferences file" ...
  std::filesystem::path path;
};

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Both there: the same file whatever the names (hard links, links, "./" and "..").
  struct stat first {};
  struct stat second {};
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
    // An inode number is unique only within its device, so both must agree.
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  // One yet to be made: the same when both names lead to one place.
  std::error_code error;
  // Made absolute first, because a relative path with no existing part would stay relative. Links
  // are resolved in the part that exists; the rest is normalised as text.
  const std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
  if (error) return a.lexically_normal() == b.lexically_normal();
  const std::filesystem::path right = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
  if (error) return a.lexically_normal() == b.lexically_normal();
  return left == right;
}

}  // namespace

engine::Result<> CheckOutputsAreNotInputs(const AppOptions& options, const std::filesystem::path& dataFolder) {
  std::vector<NamedFile> outputs;
  if (options.recordFile) outputs.push_back({"--record", *options.recordFile});
  if (options.screenshotFile) outputs.push_back({"--screenshot", *options.screenshotFile});
  std::vector<NamedFile> others = outputs;
  if (options.scriptFile) others.push_back({"--script", *options.scriptFile});
  if (options.contentFile) others.push_back({"--content", *options.contentFile});
  // With an empty folder these would turn into names relative to the working directory.
  if (!dataFolder.empty()) {
    others.push_back({"the preferences file", dataFolder / "preferences.json"});
    others.push_back({"the analytics log", dataFolder / "analytics.log"});
    others.push_back({"the social log", dataFolder / "social.log"});
  }
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    for (std::size_t i = 0; i < others.size(); ++i) {
      // With both outputs given, o = 0 skips i = 0, and o = 1 skips i = 0 and i = 1, so the two
      // are compared once.
      if (i <= o && i < outputs.size()) continue;  // itself, or a pair of outputs already compared
      if (!SameFile(outputs[o].path, others[i].path)) continue;
      return engine::Error{"endzone: " + outputs[o].role + " " + engine::QuoteForMessage(outputs[o].path.string()) +
                           " names the same file as " + others[i].role + ", which it would overwrite"};
    }
  }
  return {};
}

}  // namespace app
