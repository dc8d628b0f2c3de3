#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// `text` made safe to show inside a one-line message: control characters (newline, tab, escape,
/// delete ...) become escapes ("\n", "\t", "\u001b") and a backslash becomes "\\", so whatever a
/// file or a flag holds, the message stays one line and reads unambiguously. Use it on every
/// piece of input a message quotes (names, keys, paths).
std::string EscapeForMessage(std::string_view text);

/// `text` escaped as above with its double quotes escaped too, in double quotes.
std::string QuoteForMessage(std::string_view text);

/// `number` as a person writes it, and reads back as the same double: "0.1", "16", "100000",
/// "1e+39".
std::string NumberForMessage(double number);
/// `number` in the fewest digits that read back as the same float ("0.3" for 0.3f, where the
/// double nearest it would print 0.30000001192092896).
std::string FloatForMessage(float number);

/// Edits (insertions, deletions, changes of one byte) between `a` and `b`, letter case aside.
std::size_t EditDistance(std::string_view a, std::string_view b);

/// The name of `known` fewest edits from `name` (the first of a tie; empty when `known` is), for
/// a message's "did you mean". Only the first 64 bytes of `name` are measured: a longer one is no
/// typo of a short name, and measuring it whole would cost its length times every name's.
template <typename Names>
std::string_view NearestName(std::string_view name, const Names& known) {
  const std::string_view measured = name.substr(0, 64);
  std::string_view nearest;
  std::size_t best = 0;
  for (std::string_view candidate : known) {
    const std::size_t distance = EditDistance(measured, candidate);
    if (nearest.empty() || distance < best) {
      nearest = candidate;
      best = distance;
    }
  }
  return nearest;
}

}  // namespace engine
