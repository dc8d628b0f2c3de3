#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The replacement character shown for bytes that are not valid UTF-8.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes UTF-8 text into code points. Malformed, overlong or truncated sequences and
/// surrogates each become one U+FFFD (one warning per call), so bad text shows as boxes, not a
/// crash.
std::vector<char32_t> DecodeUtf8(std::string_view text);
/// Encodes one code point as UTF-8 (U+FFFD for values that are not code points).
std::string EncodeUtf8(char32_t codePoint);

}  // namespace engine
