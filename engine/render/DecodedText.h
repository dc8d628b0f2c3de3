#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A text's UTF-8 decoded once per change rather than once per frame: it remembers the last text
/// it was shown, its code points, and a version that moves on whenever they change, so a
/// renderer can keep the text's laid-out glyphs until then.
class DecodedText {
 public:
  /// The code points of `text` (bad bytes become U+FFFD, see DecodeUtf8), decoded again only when
  /// `text` differs from the last call's; the reference lasts until a call with another text.
  const std::vector<char32_t>& CodePoints(std::string_view text);
  /// The version of the code points of `text`: the same number for as long as the text stays
  /// the same, a larger one after each change. Never 0.
  std::uint64_t Version(std::string_view text);

 private:
  std::string source_;
  std::vector<char32_t> codePoints_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
