#include "GUI/Game/MakeupForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/MenuControl.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"

namespace {

Player* player() { return EntityMgr::instance()->getPlayer(); }

}  // namespace

MakeupForm::MakeupForm()
    : ToolBarForm(WINDOW_MAKEUP, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38},
                  kPageCount) {}

MakeupForm::~MakeupForm() = default;

void MakeupForm::onEnter() { GameForm::onEnter(); }

bool MakeupForm::init() {
  if (!GameForm::init()) return false;
  if (!loadRoom(kLayoutFile)) return false;
  if (menuControl) menuControl->setToDressBtnVisible(true);
  showPopAD(0, false);
  SupSDK::instance()->showBannerAD();
  return true;
}

void MakeupForm::RightBtnCallBackFunc() {
  if (currentPage >= kFinalPage) return;
  setSubMenuStatus(false);
  if (currentPage == kPageCount - 1) {
    showWellDonePopup();
  } else {
    ++currentPage;
    const int fromPage = currentPage - 1;
    if (currentPage == 1 && menuControl) menuControl->setLeftBtnVisible(true);
    slideToCurrentPage(fromPage);
  }
  afterPageTurn();
}

void MakeupForm::LeftBtnCallBackFunc() {
  if (currentPage >= kFinalPage) return;
  setSubMenuStatus(false);
  if (currentPage > 0) {
    --currentPage;
    const int fromPage = currentPage + 1;
    if (currentPage == 0 && menuControl) menuControl->setLeftBtnVisible(false);
    slideToCurrentPage(fromPage);
  }
  afterPageTurn();
}

void MakeupForm::afterPageTurn() {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHONGTIAN, false);
  refreshPaopaoStatus();
}

void MakeupForm::TurnToJiesuanFormFuc() {
  Player* profile = player();
  if (!profile || profile->currentRoom != ROOM_MAKEUP) return;
  currentPage = kFinalPage;
  if (m_pRoot) m_pRoot->setVisible(false);
  if (menuControl) {
    menuControl->setToMakeupBtnVisible(false);
    menuControl->setLeftBtnVisible(false);
    menuControl->setRightBtnVisible(false);
  }
  // Opened in memory; the house hub saves it when it plays the unlock.
  profile->photoRoomOpen = true;
  ShowJiesuanForm();
  refreshPaopaoStatus();
}
