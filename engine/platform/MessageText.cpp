/*
 * Builds the pieces of one-line messages: escaped text, numbers in short form, and the edit
 * distance behind NearestName. Both text functions share one escaping loop and differ only in
 * their treatment of double quotes.
 */
#include "engine/platform/MessageText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {
namespace {

void AppendEscaped(std::string& out, std::string_view text, bool escapeQuotes) {
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative where char is signed; they would
    // then pass the test for control characters below and be escaped.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      case '\\': out += "\\\\"; continue;
      case '"':
        out += escapeQuotes ? "\\\"" : "\"";
        continue;
      default: break;
    }
    if (byte < 0x20 || byte == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(byte));
      out += code;
      continue;
    }
    out += c;
  }
}

}  // namespace

std::string EscapeForMessage(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendEscaped(out, text, false);
  return out;
}

std::string QuoteForMessage(std::string_view text) {
  std::string out = "\"";
  out.reserve(text.size() + 2);
  AppendEscaped(out, text, true);
  out += '"';
  return out;
}

// NaN and the infinities fail the magnitude test, so they never reach the cast to long long, which
// could not hold them.
std::string NumberForMessage(double number) {
  // Whole numbers in full (100000, not the shorter 1e+05); the rest in the shortest form.
  if (std::abs(number) < 1e15 && number == std::trunc(number)) return std::to_string(static_cast<long long>(number));
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::to_chars(text, text + sizeof text, number);
  return error == std::errc() ? std::string(text, end) : std::string("?");
#else
  // A library without floating-point to_chars (the web build's): the fewest digits that read
  // back as the same number.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, number);
    if (std::strtod(text, nullptr) == number) break;
  }
  return text;
#endif
}

std::string FloatForMessage(float number) {
  char text[32];
#if defined(__cpp_lib_to_chars)
  const auto [end, error] = std::to_chars(text, text + sizeof text, number);
  return error == std::errc() ? std::string(text, end) : std::string("?");
#else
  // As above, for a library without floating-point to_chars.
  for (int digits = 1; digits <= 9; ++digits) {
    // Nine significant digits are enough to tell any two floats apart, so the loop ends with a
    // text that reads back exactly; a double needs seventeen.
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(number));
    if (std::strtof(text, nullptr) == number) break;
  }
  return text;
#endif
}

// Levenshtein distance in a single row: after round i, row[j] is the distance between the first i
// bytes of a and the first j of b. For "cat" and "cart" the row goes from 0 1 2 3 4 to 3 2 1 1 1,
// so the answer is 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  const auto same = [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); };
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous round's row[j - 1], which the inner loop has already overwritten when the
    // next column needs it.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace engine
