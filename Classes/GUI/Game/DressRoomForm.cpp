/*
 * Supplies the building blocks from which a dress room assembles itself; it defines no init of its
 * own, so the derived form calls them in order. loadLayout() comes first because the others search
 * layoutRoot, and buildTools() must precede handOverCurrentTool(), which looks tools up in the
 * table it fills. The position in itemTypeList ties page, image and tool together, while the tool
 * type serves as table key and image tag. After a tool change, guardTouches() reopens the
 * touchEnabled gate with a delay.
 */
#include "GUI/Game/DressRoomForm.h"

#include <string>
#include <utility>

#include "Entity/EntityMgr.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "Support/SupLayout.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/ScrollView.h"

namespace {

// Null when there is no player, no item list or no such item, so callers have to check the result.
const Item* itemRecord(int type) {
  Player* player = ::player();
  return player && player->getItemList() ? player->getItemList()->getItemByID(type) : nullptr;
}

}  // namespace

DressRoomForm::DressRoomForm(WINDOW_ID id, std::vector<int32_t> toolTypes) : GameForm(id) {
  itemTypeList = std::move(toolTypes);
  currentPage = kFirstPage;
}

reef::ui::ImageView* DressRoomForm::getToolImage(int index) const {
  return index >= 0 && index < kToolCount ? toolImages[index] : nullptr;
}

bool DressRoomForm::loadLayout(const char* file) {
  // Keeps the pointer, not a copy, for later error messages, so the text must live as long as the
  // form, as a string constant does.
  layoutFile_ = file;
  layoutRoot = reef::ui::LayoutLoader::createNode(file);
  // The loader has said what is wrong with the file; the room shows no tools.
  if (!layoutRoot) return false;
  m_pRoot = layoutRoot;
  addChild(layoutRoot);
  return true;
}

reef::ui::Layout* DressRoomForm::placeToolBar() const {
  auto* bar = dynamic_cast<reef::ui::Layout*>(reef::ui::seekWidgetByName(layoutRoot, "Panel_daojulan"));
  if (!bar) {
    REEF_LOG_ERROR("%s has no panel Panel_daojulan", layoutFile_);
    return nullptr;
  }
  // Shifts the bar by half the spare width: a window 100 units wider than the authored width puts
  // it at x 50.
  bar->setPosition((m_winWidth - sup::SupLayout::kAuthoredWidth) * 0.5f, bar->getPositionY() * SUP_SCALE_Y);
  return bar;
}

reef::ui::Layout* DressRoomForm::placePageDots() const {
  auto* dots = dynamic_cast<reef::ui::Layout*>(reef::ui::seekWidgetByName(layoutRoot, "Panel_star"));
  if (!dots) {
    REEF_LOG_ERROR("%s has no panel Panel_star", layoutFile_);
    return nullptr;
  }
  FormLayout::placeScaled(dots);
  return dots;
}

void DressRoomForm::buildTools(reef::ui::Layout* toolBar, reef::ui::Layout* dots, int touchableCount,
                               const reef::ui::Widget::TouchCallback& handler) {
  for (int i = 0; i < kToolCount && i < static_cast<int>(itemTypeList.size()); ++i) {
    // Layout names count from 1, so tool 0 belongs to Image_1. The same name is looked up in the
    // bar and in the dots.
    const std::string name = "Image_" + std::to_string(i + 1);
    const int type = itemTypeList[i];
    auto* image =
        toolBar ? dynamic_cast<reef::ui::ImageView*>(reef::ui::seekWidgetByName(toolBar, name)) : nullptr;
    if (!image) {
      // A missing tool bar has been reported already.
      if (toolBar)
        REEF_LOG_ERROR("%s: the tool bar has no image %s for tool %d", layoutFile_, name.c_str(), type);
    } else if (ItemBase* tool =
                   ItemFactory::instance()->Create(static_cast<EGameItemType>(type), image, nullptr)) {
      itemTable[type] = tool;
      toolImages[i] = image;
      // The tag lets a touch listener find the tool again through indexOfTool.
      image->setTag(type);
      if (i < touchableCount) {
        image->addTouchEventListener(handler);
      } else {
        image->setTouchEnabled(false);
      }
      addChild(tool);
    }
    auto* dot = dots ? dynamic_cast<reef::ui::ImageView*>(reef::ui::seekWidgetByName(dots, name)) : nullptr;
    if (dot) {
      // Reads currentPage, so the page must be set before the tools are built.
      dot->loadTexture(i == currentPage ? kPageDotOn : kPageDotOff);
      dot->setTag(i);
    }
  }
}

void DressRoomForm::findSubMenu() {
  subMenuPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekWidgetByName(layoutRoot, "Panel_submenu_bg"));
  if (!subMenuPanel) {
    REEF_LOG_ERROR("%s has no panel Panel_submenu_bg; the tools show no choices", layoutFile_);
    return;
  }
  FormLayout::placeScaled(subMenuPanel);
  subMenuPanel->setVisible(false);
  subMenuList =
      dynamic_cast<reef::ui::ScrollView*>(reef::ui::seekWidgetByName(subMenuPanel, "ScrollView_submenu"));
  if (subMenuList) subMenuList->setScrollBarEnabled(false);
  if (reef::Node* templateImage = reef::ui::seekNodeByName(subMenuPanel, kTemplateName)) {
    templateImage->setVisible(false);
  }
}

void DressRoomForm::handOverCurrentTool() {
  if (currentPage < 0 || currentPage >= static_cast<int>(itemTypeList.size())) return;
  const int type = itemTypeList[currentPage];
  // The old tool is lowered before the new one is raised, so handing over the same tool twice
  // still ends with the raise.
  if (currentItem) currentItem->setOrder(-kCurrentToolOrder);
  currentItem = itemTable[type];
  if (currentItem) currentItem->setOrder(kCurrentToolOrder);
  const Item* record = currentItem ? itemRecord(type) : nullptr;
  // Tools whose record does not have isMultiple set to 1 leave the sub-menu list as it was.
  if (record && record->isMultiple == 1) RefreshSubMenu(record->iconResIds);
}

void DressRoomForm::guardTouches() {
  // Restarts the wait. If a change came 0.3 s after another, the older guard would open touches at
  // 0.5 s instead of 0.8 s.
  stopActionByTag(kTouchGuardActionTag);
  reef::Action* guard = reef::Sequence::create(reef::DelayTime::create(kTouchGuardSeconds),
                                               reef::CallFunc::create([this] { enableTouchevent(); }));
  guard->setTag(kTouchGuardActionTag);
  runAction(guard);
}

int DressRoomForm::indexOfTool(int type, int count) const {
  for (int i = 0; i < count && i < static_cast<int>(itemTypeList.size()); ++i) {
    if (itemTypeList[i] == type) return i;
  }
  // One past the searched range marks "not found": with a count of 4, the fifth tool's type also
  // gives 4, which callers reject by their range check.
  return count;
}
