#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Tuning.h"

namespace content {

/// The dotted paths of `file`'s keys that nothing asked `log` for, in the file's order. A key
/// whose whole value was read covers everything below it; an object nothing below was asked
/// for is named once, itself, rather than key by key. Lists are values: their entries are not keys.
std::vector<std::string> UnreadKeys(const nlohmann::json& file, const Tuning::KeyLog& log);

/// The key asked for that lies nearest `key` in edit distance over the whole dotted path (the
/// first in order of a tie); empty when nothing was asked for.
std::string NearestAskedKey(std::string_view key, const Tuning::KeyLog& log);

/// One line per unread key of `file`, "FILE: KEY: no such key (did you mean NEAREST?)", joined
/// by newlines; empty when every key was asked for.
std::string UnreadKeysMessage(const nlohmann::json& file, const Tuning::KeyLog& log, const std::string& fileName);

}  // namespace content
