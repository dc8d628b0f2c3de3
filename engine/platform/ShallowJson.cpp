#include "engine/platform/ShallowJson.h"

#include <string>

namespace engine {
namespace {

// Counts bracket depth outside strings. Text that is not JSON may fool the count either way,
// but the parse that follows refuses it anyway; for valid JSON the count is exact.
bool NestsWithin(std::string_view text, int maximumDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > maximumDepth) return false;
        break;
      case ']':
      case '}': --depth; break;
      default: break;
    }
  }
  return true;
}

}  // namespace

Result<nlohmann::json> ParseShallowJson(std::string_view text, int maximumDepth) {
  if (!NestsWithin(text, maximumDepth)) {
    return Error{"arrays and objects nested deeper than " + std::to_string(maximumDepth)};
  }
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Error{"not valid JSON"};
  return document;
}

}  // namespace engine
