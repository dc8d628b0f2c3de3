#pragma once
#include <cstddef>

namespace engine {

/// Memory for routines' coroutine frames. A frame freed when its routine ends is kept for the
/// next routine of about its size, so starting routines in a steady frame (a crowd row's jump,
/// a chaser's next move) allocates nothing once as many of that size have run at once. Frames
/// over 2 KiB come from the heap each time. Each thread keeps its own free frames; a thread's
/// are released when it ends.
namespace RoutineFrames {

/// A block of at least `bytes` bytes for one coroutine frame.
void* Allocate(std::size_t bytes);
/// Takes back a block Allocate gave for the same `bytes`.
void Free(void* frame, std::size_t bytes) noexcept;

}  // namespace RoutineFrames
}  // namespace engine
