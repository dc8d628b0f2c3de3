/*
 * Converts UTF-8 bytes to code points and a single code point back to bytes. Both directions keep
 * the same limits, nothing above 0x10FFFF and no surrogates, and put U+FFFD in place of whatever
 * breaks them, so neither reports failure to its caller.
 */
#include "engine/render/Utf8.h"

#include "engine/platform/Log.h"

namespace engine {

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  bool malformed = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t code = 0;
    char32_t smallest = 0;  // below this the sequence is overlong
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, smallest = 0x10000;
    }
    // The lead byte is always consumed, so the loop advances on any input. A byte that cannot
    // start a sequence, such as a stray 0x80, leaves length at 0 and costs just itself.
    int taken = 1;
    bool ok = length > 0;
    while (ok && taken < length) {
      if (i + taken >= text.size()) {
        ok = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + taken]);
      // The offending byte is not consumed and is read again as a lead: E2 41 gives U+FFFD, then
      // 'A'.
      if ((next & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      code = (code << 6) | (next & 0x3F);
      ++taken;
    }
    ok = ok && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    out.push_back(ok ? code : kReplacementCharacter);
    malformed = malformed || !ok;
    i += static_cast<std::size_t>(taken);  // a bad sequence costs only the bytes it consumed
  }
  if (malformed) Log::Warning("text is not valid UTF-8; bad bytes are shown as U+FFFD");
  return out;
}

std::string EncodeUtf8(char32_t code) {
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = kReplacementCharacter;
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    // U+00D7 becomes C3 97: the top bits give 0x3, the low six 0x17.
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

}  // namespace engine
