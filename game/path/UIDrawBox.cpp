/*
 * Awake takes the image on this object and binds two messages by name to the methods that switch
 * it; without an image both do nothing.
 */
#include "game/path/UIDrawBox.h"

void UIDrawBox::Awake() {
  Singleton::Awake();
  DrawBoxImage = GetComponent<engine::UIImage>();
  BindMessage("EnableBox", [this] { EnableBox(); });
  BindMessage("DisableBox", [this] { DisableBox(); });
}

void UIDrawBox::EnableBox() {
  if (DrawBoxImage) DrawBoxImage->SetEnabled(true);
}

void UIDrawBox::DisableBox() {
  if (DrawBoxImage) DrawBoxImage->SetEnabled(false);
}
