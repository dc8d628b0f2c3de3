/*
 * Keeps the last text with its code points, decodes again only when the text differs, and counts
 * those decodes as the version.
 */
#include "engine/render/DecodedText.h"

#include "engine/render/Utf8.h"

namespace engine {

const std::vector<char32_t>& DecodedText::CodePoints(std::string_view text) {
  // While the version is 0 even a text equal to source_ is decoded.
  if (version_ == 0 || text != source_) {
    source_.assign(text);
    codePoints_ = DecodeUtf8(text);
    ++version_;
  }
  return codePoints_;
}

std::uint64_t DecodedText::Version(std::string_view text) {
  CodePoints(text);
  return version_;
}

}  // namespace engine
