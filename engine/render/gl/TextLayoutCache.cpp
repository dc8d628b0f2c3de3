/*
 * Keeps one layout per owner address and redoes it in place when the owner's life, the version or
 * a setting no longer matches. The code points themselves are not compared, so a caller must
 * change the version whenever they change.
 */
#include "engine/render/gl/TextLayoutCache.h"

#include "engine/core/Object.h"

namespace engine {

const TextBlock& TextLayoutCache::Get(const Object& owner, std::uint64_t textVersion, std::span<const char32_t> text,
                                      TextAnchor anchor, TextAlignment alignment, float lineSpacing) {
  Entry& entry = entries_[&owner];
  // A new entry holds an empty weak_ptr, which counts as expired, so a first request lays out even
  // at version 0.
  const bool current = !entry.ownerLife.expired() && entry.version == textVersion && entry.anchor == anchor &&
                       entry.alignment == alignment && entry.lineSpacing == lineSpacing;
  if (current) return entry.block;
  entry.ownerLife = owner.LifeToken();
  entry.version = textVersion;
  entry.anchor = anchor;
  entry.alignment = alignment;
  entry.lineSpacing = lineSpacing;
  entry.block = LayOutText(font_, text, anchor, alignment, lineSpacing);
  return entry.block;
}

void TextLayoutCache::Sweep() {
  std::erase_if(entries_, [](const auto& item) { return item.second.ownerLife.expired(); });
}

}  // namespace engine
