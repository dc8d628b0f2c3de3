#include "content/scene/Hud.h"

#include "content/scene/SceneHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/DisableOnTouch.h"
#include "game/finalhit/UIResultVFX.h"
#include "game/path/UIManager.h"

namespace content {

namespace {

engine::UIText& AddText(engine::GameObject& object, std::string text, float fontSize, engine::Rgba color) {
  auto* label = object.AddComponent<engine::UIText>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->outlineWidth = fontSize * 0.08f;
  return *label;
}

engine::GameObject& TextElement(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 position, std::string text, float fontSize, engine::Rgba color) {
  engine::GameObject& object = MakeUiElement(scene, name, parent, anchor, {360.0f, fontSize * 1.6f}, position);
  AddText(object, std::move(text), fontSize, color);
  return object;
}

/// A full-screen panel: a tinted backdrop with a title.
engine::GameObject& Panel(engine::Scene& scene, const char* name, engine::Transform* parent, const Tuning& panel) {
  engine::GameObject& object = MakeUiElement(scene, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f});
  object.GetComponent<engine::RectTransform>()->Stretch();
  object.AddComponent<engine::UIImage>()->color = panel.Color("backdrop");
  TextElement(scene, "Title", &object.transform(), {0.5f, 0.62f}, {0.0f, 0.0f}, panel.String("title"), 40.0f,
              panel.Color("titleColor"));
  object.SetActive(false);
  return object;
}

engine::GameObject& Tutorial(engine::Scene& scene, const char* name, engine::Transform* parent, const Tuning& tuning,
                             const char* reportAs) {
  engine::GameObject& object = MakeUiElement(scene, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f});
  object.GetComponent<engine::RectTransform>()->Stretch();
  object.AddComponent<engine::UIImage>()->color = tuning.Color("backdrop");
  TextElement(scene, "Hint", &object.transform(), {0.5f, 0.45f}, {0.0f, 0.0f}, tuning.String("text"), 21.0f,
              {1.0f, 1.0f, 1.0f, 1.0f});
  object.AddComponent<DisableOnTouch>()->reportAs = reportAs;
  object.SetActive(false);
  return object;
}

}  // namespace

HudObjects BuildHud(engine::Scene& scene, const Tuning& ui, int level) {
  HudObjects hud;
  hud.canvas = scene.CreateObject("Canvas");
  hud.canvas->AddComponent<engine::Canvas>()->referenceResolution = ui.Vec2("referenceResolution", 1.0, 8192.0);
  engine::Transform* root = &hud.canvas->transform();
  const engine::Rgba white{1.0f, 1.0f, 1.0f, 1.0f};

  engine::GameObject& hudPanel = MakeUiElement(scene, "HUD", root, {0.5f, 0.5f}, {0.0f, 0.0f});
  hudPanel.GetComponent<engine::RectTransform>()->Stretch();
  // Top right: the section numbers climb the left half of the path camera's view to its top.
  const Tuning label = ui.Child("levelLabel");
  const float labelFontSize = label.Float("fontSize", 12.0, 60.0);
  engine::GameObject& levelLabel = MakeUiElement(scene, "LevelLabel", &hudPanel.transform(),
                                                 label.Vec2("anchor", 0.0, 1.0), label.Vec2("size", 1.0, 8192.0),
                                                 label.Vec2("position"));
  AddText(levelLabel, label.String("text") + " " + std::to_string(level), labelFontSize, white);

  engine::GameObject& error = TextElement(scene, "PathErrorMessage", root, {0.5f, 0.72f}, {0.0f, 0.0f},
                                          ui.String("pathErrorMessage"), 22.0f, {0.0f, 0.0f, 0.0f, 0.0f});

  engine::GameObject& win = Panel(scene, "WinPanel", root, ui.Child("winPanel"));
  engine::GameObject& coins = MakeUiElement(scene, "CollectedCoins", &win.transform(), {0.5f, 0.45f}, {300.0f, 90.0f});
  coins.AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
  coins.transform().localScale = engine::Vec3(ui.Float("coinsStartScale", 0.0f, 1.0f));
  coins.AddComponent<engine::UIImage>()->color = ui.Color("coinsBackdrop");
  coins.GetComponent<engine::UIImage>()->cornerRadius = 24.0f;
  engine::GameObject& amount = MakeUiElement(scene, "Amount", &coins.transform(), {0.5f, 0.5f}, {300.0f, 80.0f});
  AddText(amount, "0", 52.0f, ui.Color("coinsColor"));

  engine::GameObject& lose = Panel(scene, "LosePanel", root, ui.Child("losePanel"));
  engine::GameObject& finalHit = Panel(scene, "FinalBossPanel", root, ui.Child("finalHitPanel"));

  hud.pathTutorial = &Tutorial(scene, "PathTutorial", root, ui.Child("pathTutorial"), "Path");
  hud.actionTutorial = &Tutorial(scene, "ActionTutorial", root, ui.Child("actionTutorial"), "Action");

  auto* vfx = hud.canvas->AddComponent<UIResultVFX>();
  vfx->CollectedCoins = &coins;
  auto* manager = hud.canvas->AddComponent<UIManager>();
  manager->PathErrorMessage = error.GetComponent<engine::UIText>();
  manager->HUD = &hudPanel;
  manager->WinPanel = &win;
  manager->LosePanel = &lose;
  manager->FinalBossPanel = &finalHit;
  return hud;
}

}  // namespace content
