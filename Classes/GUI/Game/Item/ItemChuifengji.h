// The hair dryer (4): blows the hair drops away; once none shows it is
// completed and the hair turns dry (unless it is tied up).
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemChuifengji : public ItemBase {
 public:
  ItemChuifengji(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  static constexpr const char* kWetHair = "res/makeup/makeup_toufa01.png";
  static constexpr const char* kDryHair = "res/makeup/makeup_toufa02.png";

  bool init() override;
  bool onTriggerMonster() override;
  // true: wet hair again; false: not used yet, and the drops come back.
  void initMonsterImage(bool flag) override;

  const char* typeName() const override { return "ItemChuifengji"; }
};
