#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// Encodes `rgba` (width * height * 4 bytes, top row first) as an opaque RGB PNG file image.
/// Empty when the sizes do not match the data.
std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace app
