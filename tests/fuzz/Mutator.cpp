#include "fuzz/Mutator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace fuzz {

namespace {

using nlohmann::json;

// Inputs this large or this deep are only edited as bytes: the JSON edits copy the document.
constexpr std::size_t kLargestJsonInput = 64 * 1024;
constexpr int kDeepestJsonInput = 48;

int BracketDepth(const std::string& text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

void CollectPointers(const json& value, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
  out.push_back(at);
  if (value.is_object()) {
    for (const auto& [key, child] : value.items()) CollectPointers(child, at / key, out);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) CollectPointers(value[i], at / i, out);
  }
}

}  // namespace

std::size_t Mutator::Below(std::size_t bound) {
  return bound == 0 ? 0 : static_cast<std::size_t>(random_() % bound);
}

std::string Mutator::Mutate(const std::string& input, const std::vector<std::string>& others) {
  if (Below(2) == 0) {
    std::string edited = MutateJson(input);
    if (!edited.empty()) return edited;
  }
  return MutateBytes(input, others);
}

std::string Mutator::MutateBytes(std::string input, const std::vector<std::string>& others) {
  // Characters that matter to the readers: structure, numbers, escapes, controls.
  static constexpr char kInteresting[] = "{}[]\":,-+.eE0123456789\\\n\t\0\x7f\xff";
  const int edits = 1 + static_cast<int>(Below(4));
  for (int e = 0; e < edits; ++e) {
    switch (Below(6)) {
      case 0:  // flip a bit
        if (!input.empty()) input[Below(input.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 1:  // overwrite with an interesting character
        if (!input.empty()) input[Below(input.size())] = kInteresting[Below(sizeof kInteresting - 1)];
        break;
      case 2:  // insert a few interesting characters
        input.insert(Below(input.size() + 1), 1 + Below(3), kInteresting[Below(sizeof kInteresting - 1)]);
        break;
      case 3:  // delete a run
        if (!input.empty()) {
          const std::size_t from = Below(input.size());
          input.erase(from, 1 + Below(std::min<std::size_t>(16, input.size() - from)));
        }
        break;
      case 4:  // duplicate a run in place
        if (!input.empty()) {
          const std::size_t from = Below(input.size());
          const std::string run = input.substr(from, 1 + Below(32));
          input.insert(Below(input.size() + 1), run);
        }
        break;
      default:  // splice: our head, another input's tail
        if (!others.empty()) {
          const std::string& other = others[Below(others.size())];
          input = input.substr(0, Below(input.size() + 1)) + other.substr(Below(other.size() + 1));
        }
        break;
    }
  }
  return input;
}

std::string Mutator::MutateJson(const std::string& input) {
  if (input.size() > kLargestJsonInput || BracketDepth(input) > kDeepestJsonInput) return {};
  json document = json::parse(input, nullptr, false);
  if (document.is_discarded()) return {};
  std::vector<json::json_pointer> pointers;
  CollectPointers(document, json::json_pointer(), pointers);
  const json::json_pointer target = pointers[Below(pointers.size())];

  json replacement;
  switch (Below(14)) {
    case 0: replacement = 1e39; break;           // finite as a double, infinite as a float
    case 1: replacement = -1e300; break;
    case 2: replacement = 2147483648.0; break;   // one past int32
    case 3: replacement = -1; break;
    case 4: replacement = 0; break;
    case 5: replacement = 1e-45; break;
    case 6: replacement = std::string(1 + Below(4096), 'W'); break;
    case 7: replacement = "line\nbreak"; break;
    case 8: replacement = json::array(); break;
    case 9: replacement = json::object(); break;
    case 10: replacement = nullptr; break;
    case 11: {  // nesting near and past what a reader should take
      replacement = 1;
      const std::size_t depth = 4 + Below(40);
      for (std::size_t i = 0; i < depth; ++i) replacement = json::array({replacement});
      break;
    }
    case 12: {  // a long array of a sibling value
      replacement = json::array();
      const json& copy = document.at(target);
      const bool small = copy.dump().size() <= 256;  // keeps the documents a few kilobytes
      const std::size_t count = 2 + Below(small ? 300 : 3);
      for (std::size_t i = 0; i < count; ++i) replacement.push_back(small ? copy : json(0));
      break;
    }
    default:  // remove the value altogether (the root cannot go: make it empty)
      if (target.empty()) return "{}";
      document.at(target.parent_pointer()).is_object()
          ? static_cast<void>(document.at(target.parent_pointer()).erase(target.back()))
          : static_cast<void>(document.at(target.parent_pointer()).erase(std::stoul(target.back())));
      return document.dump();
  }
  document.at(target) = std::move(replacement);
  return document.dump();
}

}  // namespace fuzz
