#include "content/scene/Hud.h"

#include "content/scene/SceneHelpers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/core/DisableOnTouch.h"
#include "game/finalhit/BallCounter.h"
#include "game/finalhit/FinalBossUI.h"
#include "game/finalhit/FinalHitCountdown.h"
#include "game/finalhit/UIResultVFX.h"
#include "game/path/UIManager.h"

namespace content {

namespace {

// The outline grows with the letters, at 8 percent of the font size: size 40 gets an outline of
// 3.2.
engine::UIText& AddText(engine::GameObject& object, std::string text, float fontSize, engine::Rgba color) {
  auto* label = object.AddComponent<engine::UIText>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  label->outlineWidth = fontSize * 0.08f;
  return *label;
}

// The box is always 360 wide, and its height follows the font: size 40 makes it 64 high, which
// leaves room for about one line.
engine::GameObject& TextElement(engine::Scene& scene, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 position, std::string text, float fontSize, engine::Rgba color) {
  engine::GameObject& object = MakeUiElement(scene, name, parent, anchor, {360.0f, fontSize * 1.6f}, position);
  AddText(object, std::move(text), fontSize, color);
  return object;
}

/// A full-screen panel: a tinted backdrop with a title.
engine::GameObject& Panel(engine::Scene& scene, const char* name, engine::Transform* parent, const Tuning& panel) {
  // The centre anchor and zero size are just a start; Stretch then makes the panel fill its
  // parent.
  engine::GameObject& object = MakeUiElement(scene, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f});
  object.GetComponent<engine::RectTransform>()->Stretch();
  object.AddComponent<engine::UIImage>()->color = panel.Color("backdrop");
  // FinalHitPanel finds this child by the name "Title" and uses it without a null check, so the
  // name must stay the same in both places.
  TextElement(scene, "Title", &object.transform(), {0.5f, 0.62f}, {0.0f, 0.0f}, panel.String("title"), 40.0f,
              panel.Color("titleColor"));
  // Hidden from the start. Callers still add their own children and components to the switched-off
  // panel afterwards.
  object.SetActive(false);
  return object;
}

/// The final-hit panel: the tap prompt (its title), beating, over a bar that runs out with the
/// tap window. FinalBossUI opens the window when the HUD shows the panel.
engine::GameObject& FinalHitPanel(engine::Scene& scene, engine::Transform* parent, const Tuning& panel) {
  engine::GameObject& object = Panel(scene, "FinalBossPanel", parent, panel);
  // Low on the screen, under the thumb and clear of the runner and the boss in the shot's view.
  engine::Transform* prompt = object.transform().Find("Title");
  // Moves the title from the place Panel gave it; the other panels keep theirs.
  prompt->gameObject().GetComponent<engine::RectTransform>()->SetAnchor(panel.Vec2("promptAnchor", 0.0, 1.0));
  const Tuning countdown = panel.Child("countdown");
  const engine::Vec2 size = countdown.Vec2("size", 20.0, 1000.0);
  // The upper limit keeps the bar at least 2 units high: a track 40 high allows an inset of at
  // most 19, which leaves 40 - 38 = 2.
  const float inset = countdown.Float("inset", 0.0, size.y / 2.0 - 1.0);
  engine::GameObject& track = MakeUiElement(scene, "Countdown", &object.transform(), countdown.Vec2("anchor", 0.0, 1.0),
                                            size);
  auto* trackImage = track.AddComponent<engine::UIImage>();
  trackImage->color = countdown.Color("track");
  // Half the height as radius makes the track's ends full half circles.
  trackImage->cornerRadius = size.y / 2.0f;
  // Left-pivoted inside the track, so the bar runs out towards its left end.
  engine::GameObject& bar = MakeUiElement(scene, "Fill", &track.transform(), {0.0f, 0.5f},
                                          {size.x - 2.0f * inset, size.y - 2.0f * inset}, {inset, 0.0f});
  // With the anchor and the pivot both at the left middle, the bar's position is its left end, one
  // inset in from the track's edge. A centred pivot would make it shrink from both sides.
  auto* barRect = bar.GetComponent<engine::RectTransform>();
  barRect->pivot = {0.0f, 0.5f};
  auto* barImage = bar.AddComponent<engine::UIImage>();
  // Again half the bar's own height, so its ends run parallel to the track's: a track 40 high with
  // inset 4 holds a bar 32 high with radius 16.
  barImage->cornerRadius = size.y / 2.0f - inset;

  // Sits on the panel itself and drives parts below it, so the bar and the prompt have to exist by
  // now.
  auto* timer = object.AddComponent<FinalHitCountdown>();
  timer->fill = barRect;
  timer->fillImage = barImage;
  timer->prompt = prompt;
  timer->fullColor = countdown.Color("full");
  timer->emptyColor = countdown.Color("empty");
  // Gives the bar its full colour from the start, so it must come after fullColor is read.
  barImage->color = timer->fullColor;
  timer->beatScale = countdown.Float("beatScale", 0.0, 0.5);
  timer->beatsPerSecond = countdown.Float("beatsPerSecond", 0.0, 10.0);
  object.AddComponent<FinalBossUI>();
  return object;
}

/// A tutorial overlay: its text on a rounded backing just big enough for it, at "anchor", so
/// it stays readable over the field without hiding what it talks about.
engine::GameObject& Tutorial(engine::Scene& scene, const char* name, engine::Transform* parent, const Tuning& tuning,
                             const char* reportAs) {
  engine::GameObject& object = MakeUiElement(scene, name, parent, {0.5f, 0.5f}, {0.0f, 0.0f});
  object.GetComponent<engine::RectTransform>()->Stretch();
  engine::GameObject& backing = MakeUiElement(scene, "Backing", &object.transform(), tuning.Vec2("anchor", 0.0, 1.0),
                                              tuning.Vec2("size", 10.0, 1000.0));
  auto* image = backing.AddComponent<engine::UIImage>();
  image->color = tuning.Color("backdrop");
  image->cornerRadius = 16.0f;
  engine::GameObject& hint = MakeUiElement(scene, "Hint", &backing.transform(), {0.5f, 0.5f}, {0.0f, 0.0f});
  hint.GetComponent<engine::RectTransform>()->Stretch();
  AddText(hint, tuning.String("text"), 21.0f, {1.0f, 1.0f, 1.0f, 1.0f});
  object.AddComponent<DisableOnTouch>()->reportAs = reportAs;
  object.SetActive(false);
  return object;
}

/// Top left, level with the level label: a ball, the number of balls collected, and the "+1"
/// that pops under it at each pickup (BallCounter), on a faint backing so the turf's big section
/// numbers passing under it never read as part of the count.
void BallCount(engine::Scene& scene, engine::Transform* hud, const Tuning& counter) {
  const float fontSize = counter.Float("fontSize", 12.0, 60.0);
  const engine::Vec2 size = counter.Vec2("size", 1.0, 1000.0);
  engine::GameObject& box = MakeUiElement(scene, "BallCounter", hud, {0.0f, 1.0f}, size, counter.Vec2("position"));
  auto* backing = box.AddComponent<engine::UIImage>();
  backing->color = counter.Color("backdrop");
  backing->cornerRadius = size.y / 2.0f;
  const engine::Vec2 ballSize = counter.Vec2("ballSize", 1.0, 200.0);
  engine::GameObject& ball = MakeUiElement(scene, "Ball", &box.transform(), {0.0f, 0.5f}, ballSize, {ballSize.x / 2.0f, 0.0f});
  auto* ballImage = ball.AddComponent<engine::UIImage>();
  ballImage->color = counter.Color("ballColor");
  ballImage->cornerRadius = ballSize.y / 2.0f;
  engine::GameObject& count = MakeUiElement(scene, "Count", &box.transform(), {1.0f, 0.5f},
                                            {size.x - ballSize.x, fontSize * 1.6f});
  count.GetComponent<engine::RectTransform>()->pivot = {1.0f, 0.5f};
  engine::UIText& number = AddText(count, "0", fontSize, {1.0f, 1.0f, 1.0f, 1.0f});
  engine::GameObject& pop = MakeUiElement(scene, "PlusOne", &box.transform(), {0.5f, 0.0f}, {100.0f, fontSize * 1.6f},
                                          {0.0f, -fontSize * 0.6f});
  AddText(pop, "+1", fontSize, counter.Color("popColor"));
  auto* popGroup = pop.AddComponent<engine::CanvasGroup>();
  popGroup->alpha = 0.0f;
  auto* display = box.AddComponent<BallCounter>();
  display->count = &number;
  display->pop = popGroup;
}

/// The win panel's reward: "×13" beside "1300", in a rounded box that pops in. The coins come
/// first in the hierarchy (UIResultVFX writes the first text it finds there).
engine::GameObject& CoinDisplay(engine::Scene& scene, engine::Transform* winPanel, const Tuning& ui) {
  const Tuning reward = ui.Child("reward");
  const engine::Vec2 size = reward.Vec2("size", 10.0, 1000.0);
  // Below the middle, where the boss and his tile's number lie in the post-level camera's view.
  engine::GameObject& coins = MakeUiElement(scene, "CollectedCoins", winPanel, reward.Vec2("anchor", 0.0, 1.0), size);
  coins.AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
  coins.transform().localScale = engine::Vec3(ui.Float("coinsStartScale", 0.0f, 1.0f));
  coins.AddComponent<engine::UIImage>()->color = ui.Color("coinsBackdrop");
  coins.GetComponent<engine::UIImage>()->cornerRadius = 24.0f;
  // The pair meets at "split" of the box's width, "gap" apart: the multiplier ends there, the
  // coins start there, so both grow outwards from the middle as their digits add up.
  const float split = reward.Float("split", 0.1, 0.9);
  const float gap = reward.Float("gap", 0.0, 100.0);
  engine::GameObject& amount = MakeUiElement(scene, "Amount", &coins.transform(), {split, 0.5f},
                                             {size.x * (1.0f - split) - gap / 2.0f, size.y}, {gap / 2.0f, 0.0f});
  amount.GetComponent<engine::RectTransform>()->pivot = {0.0f, 0.5f};
  engine::UIText& coinsText = AddText(amount, "0", reward.Float("coinsFontSize", 12.0, 100.0), ui.Color("coinsColor"));
  coinsText.anchor = engine::TextAnchor::MiddleLeft;
  coinsText.alignment = engine::TextAlignment::Left;
  engine::GameObject& mult = MakeUiElement(scene, "Multiplier", &coins.transform(), {split, 0.5f},
                                           {size.x * split - gap / 2.0f, size.y}, {-gap / 2.0f, 0.0f});
  mult.GetComponent<engine::RectTransform>()->pivot = {1.0f, 0.5f};
  engine::UIText& multText = AddText(mult, "", reward.Float("multiplierFontSize", 12.0, 100.0), reward.Color("multiplierColor"));
  multText.anchor = engine::TextAnchor::MiddleRight;
  multText.alignment = engine::TextAlignment::Right;
  return coins;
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

  BallCount(scene, &hudPanel.transform(), ui.Child("ballCounter"));

  engine::GameObject& win = Panel(scene, "WinPanel", root, ui.Child("winPanel"));
  engine::GameObject& coins = CoinDisplay(scene, &win.transform(), ui);

  engine::GameObject& lose = Panel(scene, "LosePanel", root, ui.Child("losePanel"));
  engine::GameObject& finalHit = FinalHitPanel(scene, root, ui.Child("finalHitPanel"));

  hud.pathTutorial = &Tutorial(scene, "PathTutorial", root, ui.Child("pathTutorial"), "Path");
  hud.actionTutorial = &Tutorial(scene, "ActionTutorial", root, ui.Child("actionTutorial"), "Action");

  // Over everything else: the white of the hit's flash, clear until then.
  engine::GameObject& flash = MakeUiElement(scene, "ImpactFlash", root, {0.5f, 0.5f}, {0.0f, 0.0f});
  flash.GetComponent<engine::RectTransform>()->Stretch();
  flash.AddComponent<engine::UIImage>()->color = {1.0f, 1.0f, 1.0f, 1.0f};
  hud.flash = flash.AddComponent<engine::CanvasGroup>();
  hud.flash->alpha = 0.0f;

  auto* vfx = hud.canvas->AddComponent<UIResultVFX>();
  vfx->CollectedCoins = &coins;
  vfx->multiplierText = coins.transform().Find("Multiplier")->gameObject().GetComponent<engine::UIText>();
  auto* manager = hud.canvas->AddComponent<UIManager>();
  manager->PathErrorMessage = error.GetComponent<engine::UIText>();
  manager->HUD = &hudPanel;
  manager->WinPanel = &win;
  manager->LosePanel = &lose;
  manager->FinalBossPanel = &finalHit;
  return hud;
}

}  // namespace content
