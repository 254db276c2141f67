// The hair band (5): its first trigger ties the hair up and completes it.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemHair : public ItemBase {
 public:
  ItemHair(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  static constexpr const char* kTiedHair = "res/makeup/makeup_toufa03.png";

  bool init() override;
  bool onTriggerMonster() override;
  // false: ties the hair up; always hides the hair drops.
  void initMonsterImage(bool flag) override;

  const char* typeName() const override { return "ItemHair"; }
};
