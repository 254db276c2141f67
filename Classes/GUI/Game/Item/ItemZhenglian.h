// The face steamer (9): completed on release once every blemish has been steamed.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemZhenglian : public ItemBase {
 public:
  ItemZhenglian(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  bool init() override;
  void TouchEnd() override;
  bool onTriggerMonster() override;

  const char* typeName() const override { return "ItemZhenglian"; }
};
