#pragma once
#include <memory>

namespace engine {

/// Base of everything a `Ref<T>` can point at (game objects and components). Each object owns a
/// lifetime token; references hold it weakly, so they read as absent from the moment the object is
/// deleted. Objects are neither copyable nor movable: their address is their identity.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  /// A weak view of this object's life; expires when the object is deleted.
  std::weak_ptr<const void> LifeToken() const { return token_; }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace engine
