// The pimple tools: 10 squeezes a pimple (progress 0 -> 1), 11 clears a
// squeezed one (-> 2). Each is completed on release once every pimple has
// reached its goal.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemQudou : public ItemBase {
 public:
  ItemQudou(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  bool init() override;
  void TouchEnd() override;
  bool onTriggerMonster() override;

 private:
  // The progress this tool works on, and the one it leaves.
  int32_t workedProgress() const;
  bool reachedGoal(const MonsterBase* monster) const;

  const char* typeName() const override { return "ItemQudou"; }
};
