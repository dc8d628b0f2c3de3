#pragma once

// The sanitizer runtime's switches for leak checking on this thread; they exist only in
// sanitizer builds, so they are weak and null otherwise.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace engine {

/// Mesa's drivers keep some memory made during context set-up and draws (compiled shader
/// variants) until the process ends, in libraries unloaded by then, so sanitizer builds would
/// report it as our leak with no way to tell it apart. Allocations made on this thread while a
/// scope is alive are left out of leak checks. Wrap driver calls only, never our own work. No
/// effect outside sanitizer builds.
class DriverAllocationScope {
 public:
  DriverAllocationScope() {
    if (__lsan_disable) __lsan_disable();
  }
  ~DriverAllocationScope() {
    if (__lsan_enable) __lsan_enable();
  }
  DriverAllocationScope(const DriverAllocationScope&) = delete;
  DriverAllocationScope& operator=(const DriverAllocationScope&) = delete;
};

}  // namespace engine
