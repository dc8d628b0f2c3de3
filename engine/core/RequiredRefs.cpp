/*
 * Turns each component's own list of required references into a check that can stop a scene from
 * loading. RefusingEmptyRequiredRefs wraps a scene's build: once the build returns,
 * CheckRequiredRefs walks the objects, asks EmptyRequiredRefs about each component and returns the
 * first gap as an Error, which the wrapper throws. The check belongs inside the scene's Build,
 * while waking is still held back.
 */
#include "engine/core/RequiredRefs.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

/// The component's class as written in the code, without namespaces (`engine::Animator` is "Animator").
std::string ClassName(const Component& component) {
  const char* raw = typeid(component).name();
  std::string name = raw;
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle returns malloc'd memory, hence std::free; if it fails, the mangled name stays.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  if (status == 0 && readable) name = readable.get();
#endif
  const std::size_t scope = name.rfind("::");
  return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string PathOf(const GameObject& object) {
  std::string path = object.name;
  // Prepends each ancestor's name, so Lamp under Hall under House gives "House/Hall/Lamp".
  for (const Transform* up = object.transform().Parent(); up; up = up->Parent()) {
    path = up->gameObject().name + "/" + path;
  }
  return path;
}

}  // namespace

std::vector<std::string> EmptyRequiredRefs(const Component& component) {
  RequiredRefs refs;
  component.ListRequiredRefs(refs);
  return refs.Empty();
}

Result<> CheckRequiredRefs(const Scene& scene) {
  for (const GameObject* object : scene.Objects().AllObjects(true)) {
    for (const auto& component : object->Components()) {
      const std::vector<std::string> empty = EmptyRequiredRefs(*component);
      if (empty.empty()) continue;
      // Only the first empty field is named; further gaps show up once this one is set.
      return Error{"object \"" + PathOf(*object) + "\": " + ClassName(*component) + "." + empty.front() +
                   " is required but empty"};
    }
  }
  return {};
}

SceneFactory RefusingEmptyRequiredRefs(SceneFactory build) {
  return [build = std::move(build)](Scene& scene) {
    build(scene);
    // Before anything wakes: a reference the build forgot would fail later, far from its cause.
    if (auto checked = CheckRequiredRefs(scene); checked.HasError()) throw std::runtime_error(checked.GetError().message);
  };
}

}  // namespace engine
