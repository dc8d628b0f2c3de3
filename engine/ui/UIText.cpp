/*
 * Turns a text's UTF-8 bytes into code points through DecodeUtf8.
 */
#include "engine/ui/UIText.h"

#include "engine/render/Utf8.h"

namespace engine {

std::vector<char32_t> UIText::CodePoints() const { return DecodeUtf8(text); }

}  // namespace engine
