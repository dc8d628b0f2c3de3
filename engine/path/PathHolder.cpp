/*
 * Keeps a Bezier path and its sampled form together, sampling before the move.
 */
#include "engine/path/PathHolder.h"

namespace engine {

void PathHolder::SetPath(BezierPath path) {
  vertices_ = VertexPath::FromBezier(path, vertexSpacing);
  bezier_ = std::move(path);
}

void PathHolder::Clear() {
  bezier_.reset();
  vertices_.reset();
}

}  // namespace engine
