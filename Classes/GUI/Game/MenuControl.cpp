#include "GUI/Game/MenuControl.h"

#include "anim/SkeletonBounds.h"
#include "base/NotificationCenter.h"

MenuControl* MenuControl::create() {
  auto* menu = new MenuControl();
  return reef::autoreleasedIfInitialized(menu, menu->init());
}

MenuControl::MenuControl() {
  reef::NotificationCenter::instance().addObserver(this, kNotifyHideBox, [this](reef::Ref* o) { HidBox(o); });
}

MenuControl::~MenuControl() { reef::NotificationCenter::instance().removeAllObservers(this); }

bool MenuControl::init() { return BaseControl::init(); }

void MenuControl::setGoldTotalSum(int) {}
void MenuControl::setToDressBtnVisible(bool) {}
void MenuControl::setToMakeupBtnVisible(bool) {}
void MenuControl::setLeftBtnVisible(bool) {}
void MenuControl::setRightBtnVisible(bool) {}
void MenuControl::setCommonPanelVisible(bool) {}
void MenuControl::hiddenbox() {}
void MenuControl::HidBox(reef::Ref*) { hiddenbox(); }
