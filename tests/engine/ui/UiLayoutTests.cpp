// Anchored UI layout on real phone screens, fading through canvas groups, taps on elements and
// the flat draw list the renderer walks.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"
#include "support/SceneFixture.h"

using namespace engine;

namespace {

// Builds small canvas trees and checks the pixel rectangles, scales, alphas, hit tests and draw
// items computed from them. The screen size is passed to each layout call, so one tree can be
// measured on several phones without being rebuilt. Rectangles have their origin at the lower left
// with y pointing up, and an element's result depends on its ancestors up to the canvas.
const Vec2 kReferencePhone{390.0f, 844.0f};
// Narrower in proportion than the reference: its width ratio is about 2.769 and its height ratio
// about 2.844, so matching by width and by height give different scales.
const Vec2 kTallPhone{1080.0f, 2400.0f};

class UiLayoutTest : public testing_support::SceneFixture {
 protected:
  UiLayoutTest() {
    canvas = Spawn<Canvas>("Canvas");
    canvas->matchWidthOrHeight = 0.0f;  // by width: 1080 / 390 on the tall phone
  }

  // Without a parent the element hangs directly from the canvas, which the fixture's constructor
  // has already spawned.
  RectTransform* Element(const std::string& name, Transform* parent = nullptr) {
    GameObject* object = scene().CreateObject(name, parent ? parent : &canvas->transform());
    return object->AddComponent<RectTransform>();
  }

  static void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
  }

  Canvas* canvas = nullptr;
};

// One anchored element and where it should land. sizeDelta is added to the span between the
// anchors: with both at one point it is the size itself, and on a full stretch {-20, -40} gives
// 370 x 804 on the reference phone.
struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect onReferencePhone;  // pixels on 390 x 844
  Rect onTallPhone;       // pixels on 1080 x 2400, scale 1080 / 390 (about 2.769)
};

constexpr float kTallScale = 1080.0f / 390.0f;
// The height is divided by the width scale because the fixture's canvas matches by width alone.
constexpr float kTallCanvasHeight = 2400.0f / kTallScale;  // 866.67 reference units

// The pivot is the point of the element that anchoredPosition places. Upper-right: x = 390 - 10 -
// 100 = 280 and y = 844 - 20 - 50 = 774. Centre: x = 195 - 100 = 95 and y = 422 + 100 - 40 = 482.
// Top bar: its top edge is at 844 - 5 = 839, so y = 779.
const AnchorCase kAnchorCases[] = {
    {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
     {10, 20, 100, 50}, {10 * kTallScale, 20 * kTallScale, 100 * kTallScale, 50 * kTallScale}},
    {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50},
     {280, 774, 100, 50}, {1080 - 110 * kTallScale, 2400 - 70 * kTallScale, 100 * kTallScale, 50 * kTallScale}},
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 80},
     {95, 482, 200, 80}, {540 - 100 * kTallScale, 1200 + 60 * kTallScale, 200 * kTallScale, 80 * kTallScale}},
    {"full stretch inset 10 and 20", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
     {10, 20, 370, 804}, {10 * kTallScale, 20 * kTallScale, 370 * kTallScale, (kTallCanvasHeight - 40) * kTallScale}},
    {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 60},
     {0, 779, 390, 60}, {0, 2400 - 65 * kTallScale, 1080, 60 * kTallScale}},
};

TEST_F(UiLayoutTest, AnchorsPlaceElementsOnTheReferenceAndOnATallerPhone) {
  for (const AnchorCase& c : kAnchorCases) {
    RectTransform* rt = Element(c.name);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(ComputeScreenRect(*rt, kReferencePhone), c.onReferencePhone, std::string(c.name) + " at 390x844");
    ExpectRect(ComputeScreenRect(*rt, kTallPhone), c.onTallPhone, std::string(c.name) + " at 1080x2400");
  }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentAndScaleWithIt) {
  RectTransform* panel = Element("Panel");
  panel->SetAnchor({0.5f, 0.5f});
  panel->sizeDelta = {200, 100};  // (95, 372) to (295, 472) on the reference phone
  RectTransform* badge = Element("Badge", &panel->transform());
  badge->SetAnchor({1, 1});
  badge->pivot = {1, 1};
  badge->sizeDelta = {20, 10};
  // The badge's upper-right corner meets the panel's at (295, 472), so it starts at 295 - 20 = 275
  // and 472 - 10 = 462.
  ExpectRect(ComputeScreenRect(*badge, kReferencePhone), {275, 462, 20, 10}, "badge in the panel's corner");

  // A pop-in at half scale shrinks the panel about its pivot, and the badge with it.
  panel->transform().localScale = Vec3(0.5f, 0.5f, 1.0f);
  // The pivot stays at (195, 422) while 200 x 100 becomes 100 x 50, so the corner moves to (145,
  // 397).
  ExpectRect(ComputeScreenRect(*panel, kReferencePhone), {145, 397, 100, 50}, "half-scale panel");
  // The panel's upper-right corner is now (245, 447), and the badge is halved to 10 x 5 and still
  // touches it.
  ExpectRect(ComputeScreenRect(*badge, kReferencePhone), {235, 442, 10, 5}, "badge of the half-scale panel");
  EXPECT_NEAR(ComputePixelScale(*badge, kReferencePhone), 0.5f, 1e-5f);
}

TEST_F(UiLayoutTest, CanvasScaleBlendsWidthAndHeightMatches) {
  canvas->matchWidthOrHeight = 1.0f;
  EXPECT_NEAR(canvas->ScaleFactor(kTallPhone), 2400.0f / 844.0f, 1e-4f);
  canvas->matchWidthOrHeight = 0.5f;
  // The blend is a geometric mean, about 2.8062. An arithmetic mean would be some 0.00025 higher,
  // which the tolerance of 1e-4 is tight enough to reject.
  EXPECT_NEAR(canvas->ScaleFactor(kTallPhone), std::sqrt((1080.0f / 390.0f) * (2400.0f / 844.0f)), 1e-4f);
  EXPECT_NEAR(canvas->ScaleFactor(Vec2(780.0f, 1688.0f)), 2.0f, 1e-5f) << "twice the phone is twice the scale";
  // A screen without size yields 1 and not 0, so the factor can still be divided by.
  EXPECT_EQ(canvas->ScaleFactor(Vec2(0.0f)), 1.0f);
}

TEST_F(UiLayoutTest, AlphaMultipliesThroughNestedGroups) {
  RectTransform* panel = Element("WinPanel");
  RectTransform* coins = Element("Coins", &panel->transform());
  RectTransform* label = Element("Label", &coins->transform());
  EXPECT_EQ(EffectiveAlpha(label->gameObject()), 1.0f);

  panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  CanvasGroup* coinGroup = coins->gameObject().AddComponent<CanvasGroup>();
  coinGroup->alpha = 0.4f;
  // 0.5 from the panel times 0.4 from the coins gives 0.2. The panel itself stays at 0.5, since a
  // group acts on its own object and those below it, not on its parents.
  EXPECT_NEAR(EffectiveAlpha(label->gameObject()), 0.2f, 1e-6f);
  EXPECT_NEAR(EffectiveAlpha(panel->gameObject()), 0.5f, 1e-6f);
  coinGroup->alpha = 3.0f;  // out of range reads as 1
  EXPECT_NEAR(EffectiveAlpha(label->gameObject()), 0.5f, 1e-6f);
}

TEST_F(UiLayoutTest, TapsHitVisibleRaycastTargetsOnly) {
  RectTransform* button = Element("Button");
  button->SetAnchor({0, 0});
  button->pivot = {0, 0};
  button->sizeDelta = {100, 100};
  const Vec2 inside{50 * kTallScale, 50 * kTallScale};
  EXPECT_TRUE(ContainsScreenPoint(*button, inside, kTallPhone));
  // The button ends at 100 units, so 101 units is just past its right edge, while 50 pixels is
  // well within its height.
  EXPECT_FALSE(ContainsScreenPoint(*button, Vec2(101 * kTallScale, 50), kTallPhone));

  CanvasGroup* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_FALSE(ContainsScreenPoint(*button, inside, kTallPhone));
  // Restored so that the last check can fail the tap only through the inactive button.
  group->blocksRaycasts = true;
  button->gameObject().SetActive(false);
  EXPECT_FALSE(ContainsScreenPoint(*button, inside, kTallPhone));
}

TEST_F(UiLayoutTest, DrawListIsInHierarchyOrderWithAlphaAndSkipsHiddenBranches) {
  RectTransform* panel = Element("Panel");
  UIImage* backdrop = panel->gameObject().AddComponent<UIImage>();
  UIText* title = panel->gameObject().AddComponent<UIText>();
  RectTransform* icon = Element("Icon", &panel->transform());
  UIImage* iconImage = icon->gameObject().AddComponent<UIImage>();
  RectTransform* faded = Element("Faded", &panel->transform());
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.0f;
  faded->gameObject().AddComponent<UIImage>();
  RectTransform* hidden = Element("Hidden");
  hidden->gameObject().AddComponent<UIText>();
  hidden->gameObject().SetActive(false);
  // Added after the children exist, yet it must halve the alpha of every item in the list.
  panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;

  const std::vector<UiDrawItem> items = CollectUiDrawList(*canvas, kTallPhone);
  // Backdrop, title and icon remain: the image at alpha 0 and the text on the inactive object are
  // left out. The assertion ends the test on a wrong count, before the indexing below could run
  // past the end.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].image, backdrop);
  EXPECT_EQ(items[1].text, title);
  EXPECT_EQ(items[2].image, iconImage);
  for (const UiDrawItem& item : items) {
    EXPECT_NEAR(item.alpha, 0.5f, 1e-6f);
    EXPECT_NEAR(item.pixelScale, kTallScale, 1e-4f);
  }
  ExpectRect(items[2].screenRect, ComputeScreenRect(*icon, kTallPhone), "the list agrees with the layout");

  // Disabling one component drops only its own item; the backdrop on the same object stays, as
  // does the icon.
  title->SetEnabled(false);
  EXPECT_EQ(CollectUiDrawList(*canvas, kTallPhone).size(), 2u);
}

}  // namespace
