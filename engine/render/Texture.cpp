/*
 * Stores an image as four bytes per texel, row after row, turning float colours into bytes on
 * writing and back on reading. Changes raise version_, so a copy kept elsewhere can be recognised
 * as stale. Outside the image SetPixel warns, GetPixel gives transparent black and FillRect clips.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/platform/Log.h"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
  if (!(channel >= 0.0f)) return 0;  // NaN and negatives
  // Capping first keeps large values and infinity at 255; 0.5 rounds to 128.
  return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height, Rgba fill) {
  if (width < 0 || height < 0) {
    Log::Warning("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                 " is negative; using 0");
  }
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  FillRect(0, 0, width_, height_, fill);
  // Set after FillRect, which raises the version itself, so each new texture starts at 1.
  version_ = 1;
}

void Texture::SetPixel(int x, int y, Rgba color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    Log::Warning("texel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the texture");
    return;
  }
  std::uint8_t* texel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  texel[0] = ToByte(color.r);
  texel[1] = ToByte(color.g);
  texel[2] = ToByte(color.b);
  texel[3] = ToByte(color.a);
  ++version_;
}

Rgba Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba{0.0f, 0.0f, 0.0f, 0.0f};
  const std::uint8_t* texel = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return Rgba::FromBytes(texel[0], texel[1], texel[2], texel[3]);
}

void Texture::FillRect(int x, int y, int w, int h, Rgba color) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  // Clipping keeps the overlap: x = -1 with w = 3 fills columns 0 and 1. No overlap leaves the
  // loops empty.
  const int x1 = std::min(x + w, width_), y1 = std::min(y + h, height_);
  const std::uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (int row = y0; row < y1; ++row) {
    for (int column = x0; column < x1; ++column) {
      std::copy(bytes, bytes + 4, &pixels_[(static_cast<std::size_t>(row) * width_ + column) * 4]);
    }
  }
  ++version_;
}

}  // namespace engine
