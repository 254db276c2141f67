// Builds the tool of a tool type, of the kind its type names.
//
//   ItemBase* tool = ItemFactory::instance()->Create(ITEM_TYPE_XIFAYE, image, base);  // autoreleased, or
//   none
#pragma once

#include "Entity/GameTypes.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

namespace reef::ui {
class ImageView;
}

class ItemBase;

class ItemFactory : public sup::Singleton<ItemFactory, reef::Ref> {
  friend class sup::Singleton<ItemFactory, reef::Ref>;

 public:
  static constexpr const char* kSourcePath = "Classes/GUI/Game/Item/ItemFactory";
  static constexpr int kCreateLine = 71;

  // None, after the failed-check line, for type -1 and a tool that fails to
  // initialise (no tool image, no record). Unknown types build a general tool.
  ItemBase* Create(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage);

 private:
  ItemFactory() = default;
};
