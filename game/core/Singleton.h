#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace VarnelUtility {

/// The type's own name ("SaveData"), without namespaces: the name of objects made on demand.
template <class T>
std::string TypeNameOf() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : typeid(T).name();
  const std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

/// Base of the services that exist once per scene. The first `T` created registers itself; a
/// second one removes its own object at the end of the frame. `Instance()` makes a bare service
/// on demand when the scene has none. A derived service that overrides Awake calls
/// `Singleton<T>::Awake()` first.
template <class T>
class Singleton : public engine::Component {
 public:
  /// The registered service of the current scene; never null. Made (on a new object named after
  /// the type) when the slot is empty or its object has been destroyed, e.g. by a reload.
  static T* Instance() {
    if (T* live = instance_.Get()) return live;
    engine::Scene& scene = engine::Runtime::Current().ActiveScene();
    engine::GameObject* object = scene.CreateObject(TypeNameOf<T>());
    T* made = object->AddComponent<T>();
    instance_ = made;
    return made;
  }
  /// The registered service, or null; never makes one.
  static T* Existing() { return instance_.Get(); }

 protected:
  void Awake() override {
    if (T* live = instance_.Get(); live && live != this) {
      Destroy(&gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace VarnelUtility
