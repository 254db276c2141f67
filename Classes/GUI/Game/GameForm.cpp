#include "GUI/Game/GameForm.h"

#include "GUI/FormTable.h"
#include "GUI/Game/MenuControl.h"
#include "base/NotificationCenter.h"

GameForm::GameForm(WINDOW_ID id) : Form(id) {
  auto& centre = reef::NotificationCenter::instance();
  centre.addObserver(this, kNotifyWatchVideo, [this](reef::Ref* object) { FinishWatchVideo(object); });
  centre.addObserver(this, kNotifyWatchVideoGift,
                     [this](reef::Ref* object) { FinishWatchVideoBaoXiang(object); });
  centre.addObserver(this, kNotifyJiesuan, [this](reef::Ref* object) { turnToJiesuanForm(object); });
  centre.addObserver(this, kNotifyAfterBuy, [this](reef::Ref* object) { afterBuyItemSuccessFunc(object); });
  centre.addObserver(this, kNotifyUpdateFree, [this](reef::Ref* object) { onupdateIcon(object); });
}

GameForm::~GameForm() { reef::NotificationCenter::instance().removeAllObservers(this); }

void GameForm::onEnter() { Form::onEnter(); }

void GameForm::onExit() { Form::onExit(); }

bool GameForm::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  menuControl = MenuControl::create();
  if (menuControl) {
    addChild(menuControl, form_order::kMenuBar);
    menuControl->setRightBtnVisible(true);
    menuControl->setLeftBtnVisible(false);
  }
  return true;
}

reef::Node* GameForm::getPictureRender() { return nullptr; }
void GameForm::LeftBtnCallBackFunc() {}
void GameForm::RightBtnCallBackFunc() {}
void GameForm::showTips() {}
void GameForm::hideTips() {}
void GameForm::RefreshSubMenu(const std::vector<int>&) {}
void GameForm::refreshjindutiaoForItem() {}
void GameForm::RefreshBackgroundImage(int) {}
void GameForm::refreshStarStatusFunc() {}
void GameForm::setSubMenuStatus(bool) {}
void GameForm::TurnToJiesuanFormFuc() {}
void GameForm::FinishWatchVideo(reef::Ref*) {}
void GameForm::afterBuyItemSuccessFunc(reef::Ref*) {}
void GameForm::onupdateIcon(reef::Ref*) {}
ItemBase* GameForm::getItem(int type) const {
  return type >= 0 && type < kItemTypeCount ? itemTable[type] : nullptr;
}
