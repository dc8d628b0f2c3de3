// A game source that calls into the content layer through a declaration of its own: no include
// crosses a layer, so only the link check can refuse it.
namespace engine { class SceneManager; }
namespace content { void BuildLevelScene(engine::SceneManager& scenes); }

int main() {
  content::BuildLevelScene(*static_cast<engine::SceneManager*>(nullptr));
  return 0;
}
