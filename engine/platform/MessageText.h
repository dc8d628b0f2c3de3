#pragma once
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

}  // namespace engine
