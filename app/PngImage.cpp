/*
 * Drops the alpha channel from a frame and encodes the rest as a PNG held in memory.
 */
#include "app/PngImage.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace app {

std::string EncodePng(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // A 2 x 1 picture must come with exactly 8 bytes, and becomes 6 below.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return {};
  // The frame's alpha says nothing about the picture: keep colour only.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  std::string png;
  // The encoder hands its output to the callback, which appends it to `png` through the context
  // pointer.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &png, width, height, 3, rgb.data(), width * 3);
  return png;
}

}  // namespace app
