#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The property lists of materials and property blocks: a handful of entries each, where a flat
// list in the order first set beats a map and keeps the renderer's iteration order stable.

namespace engine {

template <class T>
using NamedValues = std::vector<std::pair<std::string, T>>;

/// Sets `name` to `value`, adding it at the end when new.
template <class T>
void SetNamed(NamedValues<T>& list, std::string_view name, T value) {
  for (auto& [key, stored] : list) {
    if (key == name) {
      stored = value;
      return;
    }
  }
  list.emplace_back(std::string(name), value);
}

template <class T>
std::optional<T> FindNamed(const NamedValues<T>& list, std::string_view name) {
  for (const auto& [key, stored] : list) {
    if (key == name) return stored;
  }
  return std::nullopt;
}

}  // namespace engine
