#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class Scene;

/// The references a component cannot work without, as its `ListRequiredRefs` names them; the
/// build that makes the component has to set them. Filled by the check, read once per build.
class RequiredRefs {
 public:
  /// Requires `ref` (the member named `field`) to point at a live object.
  template <class T>
  void Need(std::string_view field, const Ref<T>& ref) {
    if (!ref) empty_.emplace_back(field);
  }
  /// Requires the template `field` to have a recipe.
  void Need(std::string_view field, const ObjectTemplate& objectTemplate) {
    if (!objectTemplate) empty_.emplace_back(field);
  }
  /// Requires the list `field` to hold at least one reference and every one of them to be set.
  template <class T>
  void NeedEach(std::string_view field, const std::vector<Ref<T>>& refs) {
    bool complete = !refs.empty();
    for (const Ref<T>& ref : refs) complete = complete && static_cast<bool>(ref);
    if (!complete) empty_.emplace_back(field);
  }

  /// The names of the required fields found empty, in the order they were listed.
  const std::vector<std::string>& Empty() const { return empty_; }

 private:
  std::vector<std::string> empty_;
};

/// The required references `component` left empty, by field name.
std::vector<std::string> EmptyRequiredRefs(const Component& component);

/// `build`, ended by CheckRequiredRefs: a build that leaves a required reference empty throws
/// the check's line, so the scene manager refuses the scene (one error line, an empty scene,
/// nothing of it woken). Register a scene's build wrapped in it.
SceneFactory RefusingEmptyRequiredRefs(SceneFactory build);

/// Checks every component of `scene`, inactive objects included, against the references it
/// requires. The error is one line naming the first such object by its path from the root and
/// the field: `object "AiData/Level1/Chaser_1_1": AiFieldOfView.detectionCollider is required
/// but empty`. Call it when a build has set its fields and before anything wakes.
Result<> CheckRequiredRefs(const Scene& scene);

}  // namespace engine
