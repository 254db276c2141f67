// The face patches (13, 14, one shared sub-menu): a patch sticks where the
// tool first meets a free spot, and the tool stops there until released. A
// patch tool released over nothing falls with its drop sound and grows back
// in the tool bar.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemTiepian : public ItemBase {
 public:
  static constexpr float kFallDuration = 0.5f;
  static constexpr float kAnimationScale = 1.5f;

  ItemTiepian(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  bool init() override;
  void TouchEnd() override;
  bool onTriggerMonster() override;
  void ItemShowImg() override;
  // The entry's icon on the tool and its patch on every spot.
  void RefreshItemAndMonsterImage(int subMenuId) override;

  const char* typeName() const override { return "ItemTiepian"; }
};
