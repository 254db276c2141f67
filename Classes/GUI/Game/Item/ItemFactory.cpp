/*
 * Maps a tool type to its ItemBase kind, then constructs, initialises and autoreleases the tool.
 * Create refuses ITEM_TYPE_NONE before anything is built, and newTool ends in a general tool, so
 * after that only a failing init yields null.
 */
#include "GUI/Game/Item/ItemFactory.h"

#include "GUI/Game/Item/ItemChuifengji.h"
#include "GUI/Game/Item/ItemGeneral.h"
#include "GUI/Game/Item/ItemHair.h"
#include "GUI/Game/Item/ItemQudou.h"
#include "GUI/Game/Item/ItemReplace.h"
#include "GUI/Game/Item/ItemTiepian.h"
#include "GUI/Game/Item/ItemXifaye.h"
#include "GUI/Game/Item/ItemZhenglian.h"
#include "base/Log.h"

namespace {

// The ranges rely on the enum values running in numeric order. A value between REPLACE_42 and
// REPLACE_44 matches neither range and ends up as an ItemGeneral.
bool isReplaceType(EGameItemType type) {
  return type == ITEM_TYPE_REPLACE_20 || type == ITEM_TYPE_REPLACE_21 ||
         (type >= ITEM_TYPE_REPLACE_35 && type <= ITEM_TYPE_REPLACE_42) ||
         (type >= ITEM_TYPE_REPLACE_44 && type <= ITEM_TYPE_REPLACE_49);
}

ItemBase* newTool(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage) {
  switch (type) {
    case ITEM_TYPE_XIFAYE:
    case ITEM_TYPE_XIMIANNAI:
      return new ItemXifaye(type, toolImage, baseImage);
    case ITEM_TYPE_CHUIFENGJI:
      return new ItemChuifengji(type, toolImage, baseImage);
    case ITEM_TYPE_HAIR:
      return new ItemHair(type, toolImage, baseImage);
    case ITEM_TYPE_ZHENGLIAN:
      return new ItemZhenglian(type, toolImage, baseImage);
    case ITEM_TYPE_QUDOU_10:
    case ITEM_TYPE_QUDOU_11:
      return new ItemQudou(type, toolImage, baseImage);
    case ITEM_TYPE_TIEPIAN_13:
    case ITEM_TYPE_TIEPIAN_14:
      return new ItemTiepian(type, toolImage, baseImage);
    default:
      if (isReplaceType(type)) return new ItemReplace(type, toolImage, baseImage);
      return new ItemGeneral(type, toolImage, baseImage);
  }
}

}  // namespace

ItemBase* ItemFactory::Create(EGameItemType type, reef::ui::ImageView* toolImage,
                              reef::ui::ImageView* baseImage) {
  if (type == ITEM_TYPE_NONE) {
    reef::logAssertion(kSourcePath, "Create", kCreateLine);
    return nullptr;
  }
  ItemBase* tool = newTool(type, toolImage, baseImage);
  // init runs before autorelease, so on failure the tool is given up with a direct release.
  if (!tool->init()) {
    tool->release();
    reef::logAssertion(kSourcePath, "Create", kCreateLine);
    return nullptr;
  }
  // The caller gets no ownership and must retain the tool to keep it beyond the current
  // autorelease pool.
  tool->autorelease();
  return tool;
}
