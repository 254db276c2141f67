/*
 * Runs a dress room whose tools keep their places and are picked by tapping. init() loads the
 * layout, builds the tools and hands over the one on the opening page; after that a tap travels
 * from onItemTouchListener to clickBtnPanelFunc, which changes currentPage and hands over again.
 * touchEnabled is the shared gate: a release closes it, and the base class's guard opens it again
 * later. The camera button bypasses this path and asks the running game scene to change rooms.
 */
#include "GUI/Game/DressBoyForm.h"

#include <string>

#include "GUI/FormLayout.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/UIFactory.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kLayoutFile = "dress_boy.csb";

}  // namespace

// The order of the types matters: a type's position is its page number and, plus one, the number
// in its image name.
DressBoyForm::DressBoyForm()
    : DressRoomForm(WINDOW_DRESS_BOY, {ITEM_TYPE_REPLACE_44, ITEM_TYPE_REPLACE_45, ITEM_TYPE_REPLACE_46,
                                       ITEM_TYPE_REPLACE_47, ITEM_TYPE_REPLACE_49}) {}

bool DressBoyForm::init() {
  if (!GameForm::init()) return false;
  pageCount = kToolCount;
  // A missing layout still counts as a successful init, so the form exists but has no tools or
  // camera button.
  if (!loadLayout(kLayoutFile)) return true;
  toolBarPanelBoy = placeToolBar();
  pageDotPanelBoy = placePageDots();
  // The boy's tools stand where the layout says, spread like the rest of the screen.
  for (int i = 1; i <= kToolCount && toolBarPanelBoy; ++i) {
    FormLayout::placeScaled(reef::ui::seekNodeByName(toolBarPanelBoy, "Image_" + std::to_string(i)));
  }
  // Passing 4 gives the handler to tools 0 to 3 and switches touches off on tool 4.
  buildTools(toolBarPanelBoy, pageDotPanelBoy, kTouchableTools,
             [this](reef::Ref* sender, TouchType type) { onItemTouchListener(sender, type); });
  findSubMenu();

  reef::Node* cameraPanel = reef::ui::seekNodeByName(layoutRoot, "Panel_1");
  FormLayout::placeScaled(cameraPanel);
  if (reef::ui::Widget* camera = reef::ui::seekWidgetByName(layoutRoot, "Button_tocamera")) {
    camera->addTouchEventListener(
        [this](reef::Ref* sender, TouchType type) { onButtonToCamear(sender, type); });
    FormLayout::placeScaled(camera);
  } else {
    REEF_LOG_ERROR("%s has no button Button_tocamera; the boy's room has no way to the photo room",
                   kLayoutFile);
  }

  // Must follow buildTools, which fills the table the current tool is looked up in. currentPage is
  // still the opening page, 2, so the third type is handed over.
  handOverCurrentTool();
  rrefreshStarStatusFuncBoy();
  return true;
}

void DressBoyForm::onItemTouchListener(reef::Ref* sender, TouchType type) {
  auto* image = dynamic_cast<reef::ui::Widget*>(sender);
  if (!touchEnabled || !image) return;
  if (type == TouchType::Began) {
    touchLatch = true;
    touchStartPos = image->getTouchBeganPosition();
  } else if (type == TouchType::Ended) {
    // Closed before the change starts, so a second release cannot start another one. Both ways
    // through clickBtnPanelFunc open it again, at once or after the guard.
    touchEnabled = false;
    clickBtnPanelFunc(indexOfTool(image->getTag(), kTouchableTools));
  }
}

void DressBoyForm::clickBtnPanelFunc(int index) {
  // indexOfTool answers 4 for a tag it does not find, which ends up here. Touches must come back
  // on, since no guard is started on this path.
  if (index < 0 || index >= kTouchableTools) {
    REEF_LOG_ERROR("boy's dress room: tool %d takes no touches", index);
    touchEnabled = true;
    return;
  }
  // Set before the hand-over, which reads the tool from currentPage.
  currentPage = index;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHONGTIAN, false);
  handOverCurrentTool();
  rrefreshStarStatusFuncBoy();
  guardTouches();
}

void DressBoyForm::onButtonToCamear(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  } else if (type == TouchType::Ended && SceneManager::instance()->getCurrentSceneId() == SCENE_GAME) {
    // This form is gone after the switch; nothing of it is touched again.
    if (auto* scene = dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene())) {
      scene->ExChangeAndBgAndGameForm(ROOM_PHOTO);
    }
  }
}

Form* UIFactory::showDressBoyForm() { return show<DressBoyForm>(WINDOW_DRESS_BOY); }
