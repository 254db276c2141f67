/*
 * Base of the rooms whose tools lie on a sliding bar, one page wide per step. loadRoom finds the
 * panels, creates the tools and starts listening for swipes; from then on a swipe or page button
 * ends in RightBtnCallBackFunc or LeftBtnCallBackFunc. These move currentPage through turnToPage,
 * which tells the derived room and slides the bar, and then run afterPageTurn. currentPage runs
 * from 0 to pageCount - 1 while the room is played; the value pageCount means it is over and
 * blocks further turns.
 */
#include "GUI/Game/ToolBarForm.h"

#include <algorithm>
#include <string>
#include <utility>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "Support/SupLayout.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/ScrollView.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

// The slide of the tool bar; a new turn replaces one still running.
constexpr int kSlideActionTag = 30001;

}  // namespace

// The order of the types matters: the first belongs to the picture "Image_1", the second to
// "Image_2", and so on.
ToolBarForm::ToolBarForm(WINDOW_ID id, std::vector<int32_t> types, int pages) : GameForm(id) {
  itemTypeList = std::move(types);
  pageCount = pages;
}

// A derived room has to stop when this returns false, since the tool bar panel may then be
// missing. The ads are started only for a room that has loaded.
bool ToolBarForm::initRoom(const char* layoutFile) {
  if (!GameForm::init() || !loadRoom(layoutFile)) return false;
  showPopAD(0, false);
  SupSDK::instance()->showBannerAD();
  return true;
}

bool ToolBarForm::loadRoom(const char* layoutFile) {
  // Stored first, because the setup steps below name the file in their messages.
  layoutFile_ = layoutFile;
  m_pRoot = reef::ui::LayoutLoader::createNode(layoutFile);
  if (!m_pRoot) return false;  // the loader has said what is wrong with the file
  addChild(m_pRoot);
  if (Player* player = ::player()) player->lastItemType = ITEM_TYPE_NONE;

  menuBgPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pRoot, "Panel_menu_bg"));
  if (menuBgPanel) {
    FormLayout::placeScaled(menuBgPanel);
    FormLayout::stretchToScreen(menuBgPanel);
  } else {
    REEF_LOG_ERROR("%s has no Panel_menu_bg", layoutFile);
  }
  toolBarPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pRoot, "Panel_daojulan"));
  if (!toolBarPanel) {
    REEF_LOG_ERROR("%s has no Panel_daojulan; the room shows no tools", layoutFile);
    return false;
  }
  // Only the height is taken from the layout; x is replaced by the resting place of page 0, which
  // the slides also count from.
  toolBarPanel->setPosition(toolBarHomeX(), toolBarPanel->getPositionY() * SUP_SCALE_Y);
  createTools();
  setUpPageDots();
  setUpSubMenu();
  listenForSwipes(toolBarPanel);
  // Comes after createTools, as only created tools can be hidden. It leaves just the starting
  // page's pictures visible.
  showToolsOfPages(currentPage, currentPage);
  return true;
}

// Takes the two pages in either order, so a turn to the left can pass the higher one first.
void ToolBarForm::showToolsOfPages(int first, int last) {
  // Pictures off the screen would each cost a draw call every frame; the
  // tools never change their pictures' visibility themselves.
  for (int32_t type : itemTypeList) {
    ItemBase* tool = getItem(type);
    if (!tool || !tool->getItemImage()) continue;
    // With pages 640 wide, a tool whose home is at x 700 is on page 1, because the fraction is cut
    // off.
    const int page = static_cast<int>(tool->getHomePos().x / kPageWidth);
    tool->getItemImage()->setVisible(page >= std::min(first, last) && page <= std::max(first, last));
  }
}

// Centres one page in the window: a window 960 wide and a page of 640 give 160. Page 2 then rests
// at 160 - 1280 = -1120.
float ToolBarForm::toolBarHomeX() const { return (m_winWidth - kPageWidth) * 0.5f; }

reef::Node* ToolBarForm::toolBarChild(const char* name) const {
  return sup::SupWidget::findChild(toolBarPanel, name, layoutFile_);
}

// A missing picture or a failed tool costs only that tool. The numbering follows the index, so the
// later tools still get their own pictures.
void ToolBarForm::createTools() {
  for (size_t i = 0; i < itemTypeList.size(); ++i) {
    const int32_t type = itemTypeList[i];
    const std::string number = std::to_string(i + 1);
    auto* picture = dynamic_cast<reef::ui::ImageView*>(toolBarChild(("Image_" + number).c_str()));
    auto* base = dynamic_cast<reef::ui::ImageView*>(toolBarChild(("Image_di_" + number).c_str()));
    if (!picture) continue;
    ItemBase* tool = ItemFactory::instance()->Create(static_cast<EGameItemType>(type), picture, base);
    if (!tool) {
      // The factory logged why; the picture stays as scenery that takes no touch.
      picture->setTouchEnabled(false);
      continue;
    }
    itemTable[type] = tool;
    // After Create: the consumables' icon copy is cloned from the bare picture.
    picture->setTag(type);
    picture->setTouchEnabled(true);
    picture->addTouchEventListener(
        [this](reef::Ref* sender, TouchType touch) { onItemTouchListener(sender, touch); });
    addChild(tool);
  }
}

void ToolBarForm::setUpPageDots() {
  pageDotPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pRoot, "Panel_star"));
  if (!pageDotPanel) {
    REEF_LOG_ERROR("%s has no Panel_star", layoutFile_);
    return;
  }
  FormLayout::placeScaled(pageDotPanel);
  for (int i = 0; i < pageCount; ++i) {
    auto* dot =
        dynamic_cast<reef::ui::ImageView*>(pageDotPanel->getChildByName("Image_" + std::to_string(i + 1)));
    if (!dot) {
      REEF_LOG_ERROR("%s: Panel_star has no Image_%d", layoutFile_, i + 1);
      continue;
    }
    // Tags count pages from 0 while the picture names count from 1, so "Image_1" gets tag 0.
    dot->setTag(i);
  }
  refreshStarStatusFunc();
}

void ToolBarForm::setUpSubMenu() {
  subMenuPanel = dynamic_cast<reef::ui::Layout*>(reef::ui::seekNodeByName(m_pRoot, "Panel_submenu_bg"));
  subMenuList = dynamic_cast<reef::ui::ScrollView*>(reef::ui::seekNodeByName(m_pRoot, "ScrollView_submenu"));
  if (!subMenuPanel || !subMenuList) {
    REEF_LOG_ERROR("%s has no Panel_submenu_bg with ScrollView_submenu; tools show no variants", layoutFile_);
    return;
  }
  FormLayout::placeScaled(subMenuPanel);
  // The template is only a model for size and position; SubMenuList::fill hides it again after
  // use.
  if (reef::Node* templateImage = subMenuPanel->getChildByName(kTemplateName))
    templateImage->setVisible(false);
  subMenuPanel->setVisible(false);
  subMenuList->setScrollBarEnabled(false);
}

bool ToolBarForm::onToolBarStrip(reef::Vec2 worldPoint) const {
  if (!menuBgPanel || !menuBgPanel->isVisible()) return false;
  // Tested in the panel's own space, so its scaling and stretching need no extra arithmetic. The
  // edges count as inside.
  const reef::Vec2 local = menuBgPanel->convertToNodeSpace(worldPoint);
  const reef::Size size = menuBgPanel->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool ToolBarForm::onTouchBeginListener(reef::Touch* touch, reef::Event*) {
  // A swipe over the heroine or a popup's background would turn pages behind
  // the child's back; a touch a tool or button claimed never gets here.
  if (!isVisible() || !onToolBarStrip(touch->getLocation())) return false;
  touchLatch = true;
  return true;
}

// The threshold applies to a single move event, not to the whole drag, so a slow drag turns no
// page. Clearing the latch limits each touch to one turn. A finger moving left brings the next
// page, as if pushing the bar along.
void ToolBarForm::onTouchMoveListener(reef::Touch* touch, reef::Event*) {
  if (!touchLatch) return;
  const float dx = touch->getDelta().x;
  if (dx < -kSwipeThreshold) {
    touchLatch = false;
    RightBtnCallBackFunc();
  } else if (dx > kSwipeThreshold) {
    touchLatch = false;
    LeftBtnCallBackFunc();
  }
}

// With 8 pages, page 7 shows the popup and stays current, so the player can still turn back; on
// page 8 nothing happens. afterPageTurn runs for the popup as well.
void ToolBarForm::RightBtnCallBackFunc() {
  if (currentPage >= pageCount) return;
  setSubMenuStatus(false);
  if (currentPage == pageCount - 1) {
    showWellDonePopup();
  } else {
    turnToPage(currentPage + 1);
  }
  afterPageTurn();
}

void ToolBarForm::LeftBtnCallBackFunc() {
  if (currentPage >= pageCount) return;
  setSubMenuStatus(false);
  // On page 0 the bar stays put, yet the sound and the resets of afterPageTurn still follow.
  if (currentPage > 0) turnToPage(currentPage - 1);
  afterPageTurn();
}

void ToolBarForm::turnToPage(int page) {
  const int fromPage = currentPage;
  // Changed before onPageEntered, which compares the new page with fromPage, and before the slide,
  // which takes its target from it.
  currentPage = page;
  if (menuControl && (page == 0 || fromPage == 0)) menuControl->setLeftBtnVisible(page > 0);
  onPageEntered(fromPage);
  slideToCurrentPage(fromPage);
}

void ToolBarForm::afterPageTurn() {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHONGTIAN, false);
  onPageTurned();
  refreshPaopaoStatus();
}

void ToolBarForm::closeToolBar() {
  // Hiding the root alone would not be enough: this value is what makes both page functions return
  // at once.
  currentPage = pageCount;
  if (m_pRoot) m_pRoot->setVisible(false);
  if (menuControl) {
    menuControl->setLeftBtnVisible(false);
    menuControl->setRightBtnVisible(false);
  }
}

void ToolBarForm::slideToCurrentPage(int fromPage) {
  if (!toolBarPanel) return;
  // Both the page left and the page entered have to be visible while the bar moves; the callback
  // at the end hides the old one.
  showToolsOfPages(fromPage, currentPage);
  // A turn while the previous slide still runs goes on from where the bar is
  // and still lands exactly on its page.
  toolBarPanel->stopActionByTag(kSlideActionTag);
  // The target is absolute and the move covers what is left: with home at 0 and pages 640 wide, a
  // bar caught at -400 on its way to page 1 moves by -880 to reach page 2 at -1280.
  const float x = toolBarHomeX() - kPageWidth * static_cast<float>(currentPage);
  auto* slide = reef::Sequence::create(
      reef::MoveBy::create(kPageSlideDuration, reef::Vec2(x - toolBarPanel->getPositionX(), 0)),
      reef::CallFunc::create([this] { showToolsOfPages(currentPage, currentPage); }));
  slide->setTag(kSlideActionTag);
  toolBarPanel->runAction(slide);
}

void ToolBarForm::showWellDonePopup() {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  // Each further right turn on the last page comes here again, so a popup already open must not
  // get a second copy.
  if (!scene || UIManager::instance()->findForm(WINDOW_WELLDONE)) return;
  if (Form* popup = UIFactory::instance()->showWellDoneForm()) {
    scene->addChild(popup, formOrder(WINDOW_WELLDONE));
    return;
  }
  // Logged once per form, since every new attempt would repeat the message.
  if (!wellDoneMissingLogged_) REEF_LOG_ERROR("the well-done popup cannot be shown; the room goes on");
  wellDoneMissingLogged_ = true;
}
