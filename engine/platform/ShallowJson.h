#pragma once
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

/// Deepest nesting of arrays and objects in any JSON the game reads from a file (tuning files,
/// touch scripts, preferences). Our own files stay below eight; a value this shallow can be
/// copied, compared and printed by nlohmann's recursive code without fear for the stack.
inline constexpr int kMaximumJsonDepth = 16;

/// Parses `text` as one JSON document without throwing. Fails with "not valid JSON" (also for a
/// NUL byte anywhere in the text, and for an object that holds one key twice, naming the key),
/// or with "arrays and objects nested deeper than N" when brackets nest deeper than
/// `maximumDepth` (the outermost array or object is depth 1): checked on the text, before
/// anything is built.
Result<nlohmann::json> ParseShallowJson(std::string_view text, int maximumDepth = kMaximumJsonDepth);

}  // namespace engine
