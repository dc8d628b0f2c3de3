#include "engine/platform/ShallowJson.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/MessageText.h"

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

// Notes the keys of each open object while nlohmann parses, and the first one an object holds
// twice (nlohmann itself would keep the last silently).
class DuplicateKeyFinder {
 public:
  bool operator()(int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      open_.emplace_back();
    } else if (event == Event::object_end) {
      if (!open_.empty()) open_.pop_back();
    } else if (event == Event::key && !open_.empty() && !duplicate_) {
      const std::string& key = parsed.get_ref<const std::string&>();
      if (!open_.back().insert(key).second) duplicate_ = key;
    }
    return true;
  }
  // The first key found twice, if any.
  const std::optional<std::string>& Duplicate() const { return duplicate_; }

 private:
  std::vector<std::set<std::string>> open_;
  std::optional<std::string> duplicate_;
};

}  // namespace

Result<nlohmann::json> ParseShallowJson(std::string_view text, int maximumDepth) {
  // nlohmann's reader takes a NUL byte for the end of the text and would ignore what follows.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    return Error{"not valid JSON (a NUL byte at byte " + std::to_string(nul + 1) + ")"};
  }
  if (!NestsWithin(text, maximumDepth)) {
    return Error{"arrays and objects nested deeper than " + std::to_string(maximumDepth)};
  }
  DuplicateKeyFinder keys;
  nlohmann::json document = nlohmann::json::parse(text, std::ref(keys), /*allow_exceptions=*/false);
  if (document.is_discarded()) return Error{"not valid JSON"};
  if (keys.Duplicate()) return Error{"not valid JSON here: key " + QuoteForMessage(*keys.Duplicate()) + " appears twice in one object"};
  return document;
}

}  // namespace engine
