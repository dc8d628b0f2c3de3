#pragma once
#include "engine/math/Vec.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

/// A laid-out element: its rect in its parent's content units, and the mapping from its own
/// content units (in which its children are laid out) to screen pixels: screen = offset + scale *
/// point. The mapping includes the element's localScale about its pivot.
struct UiFrame {
  Rect rect;
  Vec2 scale{1.0f, 1.0f};
  Vec2 offset{0.0f, 0.0f};

  /// Maps a point of this element's content units to screen pixels.
  Vec2 ToScreen(Vec2 point) const { return offset + scale * point; }
  /// The element's own rect on screen.
  Rect ScreenRect() const;
};

/// The frame of a canvas covering a screen of `screenPixels`: its rect spans the screen in
/// reference units, scaled by Canvas::ScaleFactor. Null canvas: the screen at scale 1.
UiFrame CanvasFrame(const Canvas* canvas, Vec2 screenPixels);
/// The frame of `element` inside its parent's frame `parent` (anchors, pivot, anchored position,
/// size delta, then its object's localScale about the pivot).
UiFrame PlaceInParent(const UiFrame& parent, const RectTransform& element);

/// The canvas `element` belongs to: the nearest ancestor (or itself) with a Canvas; null when
/// it is not under one.
const Canvas* FindCanvas(const GameObject& element);

/// The screen rectangle of `element` on a screen of `screenPixels` (pixels, origin bottom-left,
/// y up): its anchored layout inside each parent rect up to the canvas, which covers the screen
/// in reference units times Canvas::ScaleFactor, with each level's localScale about its pivot.
/// An element outside any canvas is laid out against the whole screen at scale 1. Objects between
/// without a RectTransform are skipped (their children use the rect above them).
Rect ComputeScreenRect(const RectTransform& element, Vec2 screenPixels);

/// Screen pixels per reference unit for `element` (the canvas scale times the local scales up
/// the chain; the x scale is taken): what the renderer multiplies font sizes and radii by.
float ComputePixelScale(const RectTransform& element, Vec2 screenPixels);

/// The product of the (clamped) alphas of every CanvasGroup on `object` alone; 1 without groups.
float GroupAlpha(const GameObject& object);
/// The product of the (clamped) alphas of every CanvasGroup on `object` and its ancestors; 1
/// without groups.
float EffectiveAlpha(const GameObject& object);

/// True when `screenPoint` (pixels) lies inside `element`'s screen rect, the element is active
/// in hierarchy and no CanvasGroup at or above it has blocksRaycasts off. For buttons and taps.
bool ContainsScreenPoint(const RectTransform& element, Vec2 screenPoint, Vec2 screenPixels);

}  // namespace engine
