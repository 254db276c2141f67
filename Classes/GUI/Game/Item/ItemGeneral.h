// The tools without a kind of their own: each trigger starts a hit, the
// release goes home and judges the painting. The showers (1 and 3) brush the
// hair while held and bring out the hair drops.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemGeneral : public ItemBase {
 public:
  ItemGeneral(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  bool init() override;
  void TouchEnd() override;
  bool onTriggerMonster() override;

  const char* typeName() const override { return "ItemGeneral"; }
};
