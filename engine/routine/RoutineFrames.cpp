#include "engine/routine/RoutineFrames.h"

#include <array>
#include <new>
#include <utility>

namespace engine::RoutineFrames {
namespace {

constexpr std::size_t kGranule = 64;  // frames are kept by size in steps of this many bytes
constexpr std::size_t kClasses = 32;  // so up to 2 KiB

struct FreeFrame {
  FreeFrame* next;
};

// One list of free frames per size class. Heap memory the lists hold goes back at thread exit.
struct FreeLists {
  std::array<FreeFrame*, kClasses> heads{};
  ~FreeLists() {
    for (FreeFrame*& head : heads) {
      while (head) ::operator delete(std::exchange(head, head->next));
    }
  }
};

thread_local FreeLists tFree;

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule; }  // 1..kClasses when kept

}  // namespace

void* Allocate(std::size_t bytes) {
  const std::size_t sizeClass = ClassOf(bytes);
  if (sizeClass == 0 || sizeClass > kClasses) return ::operator new(bytes);
  FreeFrame*& head = tFree.heads[sizeClass - 1];
  if (FreeFrame* frame = head) {
    head = frame->next;
    return frame;
  }
  return ::operator new(sizeClass * kGranule);
}

void Free(void* frame, std::size_t bytes) noexcept {
  const std::size_t sizeClass = ClassOf(bytes);
  if (sizeClass == 0 || sizeClass > kClasses) {
    ::operator delete(frame);
    return;
  }
  FreeFrame*& head = tFree.heads[sizeClass - 1];
  head = new (frame) FreeFrame{head};
}

}  // namespace engine::RoutineFrames
