#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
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

/// Base of the services that exist once per scene. The first `T` created registers itself in its
/// scene's service table; a second one removes its own object at the end of the frame.
/// `Instance()` makes a bare service on demand when the current scene has none. A derived service
/// that overrides Awake calls `Singleton<T>::Awake()` first.
template <class T>
class Singleton : public engine::Component {
 public:
  /// The registered service of the current runtime's active scene; never null. Made (on a new
  /// object named after the type) when the scene has none.
  static T* Instance() {
    engine::Scene& scene = engine::Runtime::Current().ActiveScene();
    if (T* live = In(scene)) return live;
    engine::GameObject* object = scene.CreateObject(TypeNameOf<T>());
    T* made = object->AddComponent<T>();
    scene.Registry().SetService(typeid(T), made);
    return made;
  }
  /// The registered service of the current scene, or null; never makes one.
  static T* Existing() { return In(engine::Runtime::Current().ActiveScene()); }

 protected:
  void Awake() override {
    if (T* live = In(scene()); live && live != this) {
      Destroy(&gameObject());
      return;
    }
    scene().Registry().SetService(typeid(T), static_cast<T*>(this));
  }

 private:
  static T* In(const engine::Scene& scene) { return static_cast<T*>(scene.Registry().FindService(typeid(T))); }
};

}  // namespace VarnelUtility
