// Shampoo and face wash (0, 6): lathering raises foam; the tool is completed
// on release once foam has been raised on at least 90 % of its blemishes.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemXifaye : public ItemBase {
 public:
  ItemXifaye(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  bool init() override;
  void TouchEnd() override;
  bool onTriggerMonster() override;

  const char* typeName() const override { return "ItemXifaye"; }
};
