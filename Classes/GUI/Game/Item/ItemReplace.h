// The choosing tools (make-up styles, eye colours, hair, jewellery, head
// pieces, tails, clothes, photo effects): never dragged; a sub-menu choice
// completes the tool and puts the entry on the heroine, the boy or the
// scene.
#pragma once

#include "GUI/Game/Item/ItemBase.h"

class ItemSubMenu;

class ItemReplace : public ItemBase {
 public:
  // Photo effects 201-204 by id - 201.
  static constexpr const char* kPhotoEffects[] = {
      "res/effect/effect_xuehua.plist", "res/effect/effect_qiqiu.plist", "res/effect/effect_hua.plist",
      "res/common/effect_welldone_sahua.plist"};
  static constexpr int kFirstPhotoEffect = 201;
  // The balloons rise in front of the heroine.
  static constexpr int kHeroinePhotoEffect = 202;
  // Entry 181 takes the piece off.
  static constexpr int kTakeOffEntry = 181;

  ItemReplace(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage)
      : ItemBase(type, toolImage, baseImage) {}

  void TouchBegin() override;
  void TouchMove() override;
  void TouchEnd() override;
  void RefreshItemAndMonsterImage(int subMenuId) override;

  const char* typeName() const override { return "ItemReplace"; }

 private:
  // Adds the effect's particles, or removes them when they are there.
  void togglePhotoEffect(int subMenuId);
  // Puts the entry on the attached blemishes of its slot.
  void replaceMonsters(const ItemSubMenu& entry, int subMenuId);
};
