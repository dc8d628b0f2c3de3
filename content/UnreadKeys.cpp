/*
 * Compares the keys present in a tuning file with the log of keys a build asked for, and words the
 * leftovers as messages. Collect walks the JSON tree, UnreadKeys returns the dotted paths it
 * finds, and UnreadKeysMessage adds the nearest asked name to each. The log must come from a
 * finished build, or keys not yet reached would count as unread.
 */
#include "content/UnreadKeys.h"


#include <cstddef>

#include "engine/platform/MessageText.h"

namespace content {
namespace {

constexpr std::size_t kLongestKeyShown = 80;

bool AskedAtOrBelow(const std::set<std::string, std::less<>>& keys, const std::string& path) {
  if (keys.contains(path)) return true;
  const std::string below = path + ".";
  // In a sorted set the first entry not less than "field." is the first key below field, if there
  // is one. The dot keeps "fieldWidth" from counting as part of "field".
  const auto it = keys.lower_bound(below);
  return it != keys.end() && it->compare(0, below.size(), below) == 0;
}

bool AnythingAskedAtOrBelow(const Tuning::KeyLog& log, const std::string& path) {
  return AskedAtOrBelow(log.taken, path) || AskedAtOrBelow(log.lookedUp, path) || AskedAtOrBelow(log.entered, path);
}

void Collect(const nlohmann::json& node, const std::string& path, const Tuning::KeyLog& log,
             std::vector<std::string>& unread) {
  for (const auto& [name, value] : node.items()) {
    const std::string key = path.empty() ? name : path + "." + name;
    if (log.taken.contains(key)) continue;
    const bool object = value.is_object() && !value.empty();
    // An empty object is treated like a plain value, since descending into it would report
    // nothing.
    if (!object) {
      if (!log.lookedUp.contains(key) && !log.entered.contains(key)) unread.push_back(key);
    } else if (!AnythingAskedAtOrBelow(log, key)) {
      // A group nobody touched is named once, not key by key, so a misspelt group of five values
      // gives one line.
      unread.push_back(key);
    } else {
      Collect(value, key, log, unread);
    }
  }
}

}  // namespace

std::vector<std::string> UnreadKeys(const nlohmann::json& file, const Tuning::KeyLog& log) {
  std::vector<std::string> unread;
  if (file.is_object()) Collect(file, {}, log, unread);
  return unread;
}

std::string NearestAskedKey(std::string_view key, const Tuning::KeyLog& log) {
  std::vector<std::string_view> asked;
  // The views point into the log's sets, so the chosen name is copied into a string on return.
  for (const auto* keys : {&log.taken, &log.lookedUp, &log.entered}) asked.insert(asked.end(), keys->begin(), keys->end());
  return std::string(engine::NearestName(key, asked));
}

// Gives one line per unread key with no newline at the end; an empty result means that nothing was
// left unread.
std::string UnreadKeysMessage(const nlohmann::json& file, const Tuning::KeyLog& log, const std::string& fileName) {
  std::string message;
  for (const std::string& key : UnreadKeys(file, log)) {
    if (!message.empty()) message += "\n";
    // The file's own names: escaped, so a newline in one cannot start a line of its own.
    // A key longer than any the game reads is shown by its start: the line stays readable.
    const std::string shown = key.size() > kLongestKeyShown ? key.substr(0, kLongestKeyShown) + "..." : key;
    message += fileName + ": " + engine::EscapeForMessage(shown) + ": no such key";
    const std::string nearest = NearestAskedKey(key, log);
    if (!nearest.empty()) message += " (did you mean " + engine::EscapeForMessage(nearest) + "?)";
  }
  return message;
}

}  // namespace content
