#pragma once
#include <memory>

#include "engine/core/Object.h"

namespace engine {

/// A weak handle to a game object or component. It tests false once its target is deleted (at the
/// end of the frame it was destroyed in, or at a scene reload), so it is safe to keep across frames
/// where a raw pointer is not.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Refers to `target` (may be null). The pointer must be a live engine object.
  Ref(T* target) : target_(target) {
    if (target) token_ = static_cast<const Object*>(target)->LifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The target, or null when it was never set or has been deleted.
  T* Get() const { return token_.expired() ? nullptr : target_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const void> token_;
};

}  // namespace engine
