/*
 * Runs the house shop, a card with a scrolling row of houses in which the player moves, unlocks or
 * buys. A tap goes through JudgeSubmenuItemBuy: a house that is owned becomes the home and closes
 * the card, while one for sale shrinks the card and brings up the buy question. The answer returns
 * as a notification, either kItemBought or kReopenHouseShop. m_bShrunk, m_bClosing and
 * m_pendingHouseId record which of these steps is under way, and taps are ignored while the card
 * is shrunk or closing.
 */
#include "GUI/HouseForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/Player.h"
#include "GUI/BuyTipForm.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/PopupCard.h"
#include "GUI/UIFactory.h"
#include "GUI/UnlockTipForm.h"
#include "Platform/SupSDK.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupActions.h"
#include "Support/SupString.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/TextAtlas.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

// A tint scales the picture's colours: 128 of 255 shows a locked house at about half brightness,
// while 255 leaves it unchanged.
constexpr reef::Color3B kLockedTint{128, 128, 128};
constexpr reef::Color3B kOpenTint{255, 255, 255};
constexpr float kScrollTime = 0.5f;

}  // namespace

HouseForm::HouseForm() : Form(WINDOW_HOUSE) {
  SupSDK::instance()->hideBannerAD();
  notify::observe(this, notify::kReopenHouseShop, [this](reef::Ref* object) { ReOpenHouseSelect(object); });
  notify::observe(this, notify::kItemBought, [this](reef::Ref* object) { afterBuyItemSuccessFunc(object); });
}

// The observers registered in the constructor capture this, so they must go before the object
// does; a later notification would otherwise call into freed memory.
HouseForm::~HouseForm() { reef::NotificationCenter::instance().removeAllObservers(this); }

bool HouseForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  setKeyboardEnabled(false);
  m_pRoot = PopupCard::loadLayout(this, kLayoutFile, 1);
  m_pBlocker = PopupCard::require(m_pRoot, "Panel_geceng", kLayoutFile);
  m_pFrameImage = PopupCard::require(m_pRoot, "Image_bg", kLayoutFile);
  FormLayout::placeScaled(m_pFrameImage);
  PopupCard::setTapHandler(
      dynamic_cast<reef::ui::Widget*>(PopupCard::require(m_pRoot, "Image_close", kLayoutFile)),
      [this](reef::ui::Widget* button) { onCloseButtonClicked(button); });
  m_pHouseList =
      dynamic_cast<reef::ui::ScrollView*>(PopupCard::require(m_pRoot, "ScrollView_shangpin", kLayoutFile));
  auto* houseTemplate =
      dynamic_cast<reef::ui::ImageView*>(PopupCard::require(m_pRoot, "Image_house1", kLayoutFile));
  if (m_pHouseList && houseTemplate) {
    m_pHouseList->setScrollBarEnabled(false);
    m_pHouseList->setBounceEnabled(false);
    // The layout's first house serves as a pattern: its size and height place the real houses, and
    // its light and price tag are cloned for them. It leaves the list because it is not itself for
    // sale.
    m_pTemplate = houseTemplate;
    houseTemplate->setVisible(false);
    m_pHighlightTemplate = reef::ui::seekWidgetByName(houseTemplate, "Image_light");
    m_pPriceTemplate = reef::ui::seekWidgetByName(houseTemplate, "Image_gold_di");
    m_pHouseList->removeChild(houseTemplate);
  }
  // The row is built from the callback given to the opening. ReOpenHouseSelect opens the card
  // without one, so the houses already there are kept.
  PopupCard::open(m_pFrameImage, [this] { RefreshSubMenu(); });
  return true;
}

// Houses carry their id as their tag, so this finds one only after RefreshSubMenu has added it;
// otherwise the result is null.
reef::ui::ImageView* HouseForm::getHouseImage(int id) const {
  return m_pHouseList ? dynamic_cast<reef::ui::ImageView*>(m_pHouseList->getChildByTag(id)) : nullptr;
}

void HouseForm::RefreshSubMenu() {
  if (!m_pHouseList || !m_pTemplate || !player()) return;
  m_pHouseList->setVisible(true);
  m_pHouseList->removeAllChildren();
  const float width = m_pTemplate->getContentSize().width;
  const float y = m_pTemplate->getPosition().y;
  // Centres are one width plus one gap apart. With a width of 200 and a gap of 20 they lie at x =
  // 120, 340, 560, and the inner width for three houses is 220 * 3 + 20 = 680, which leaves a gap
  // after the last edge at 660.
  float x = width * 0.5f + kSpacing;
  for (int id : m_houseIds) {
    const ItemSubMenu* entry = HouseShop::record(*player(), id);
    // An id without a record still gets a card, with the template's own picture.
    auto* house = reef::ui::ImageView::create(entry ? entry->icon : m_pTemplate->getRenderFile());
    house->setPosition(x, y);
    house->setTouchEnabled(true);
    house->setTag(id);
    // The grey of a locked house stays off its badge and price.
    house->setCascadeColorEnabled(false);
    house->addTouchEventListener(
        [this](reef::Ref* sender, TouchType type) { onSelectHouseButtonClicked(sender, type); });
    m_pHouseList->addChild(house);
    // The house has to be tagged and in the list by now, because addHighlight looks it up there by
    // id.
    decorate(house, id);
    if (id == player()->currHouseId) addHighlight(id);
    x += width + kSpacing;
  }
  m_pHouseList->setInnerContainerSize({(width + kSpacing) * static_cast<float>(m_houseIds.size()) + kSpacing,
                                       m_pHouseList->getContentSize().height});
  // Starting at the far end and scrolling back lets the child see the whole row pass by before it
  // rests on the first house.
  m_pHouseList->jumpToRight();
  m_pHouseList->scrollToLeft(kScrollTime, true);
}

// Dresses a house by its state. Unavailable gets a cover and takes no touches, Open stays plain,
// and the others get the lock and the grey tint. Only ForSale adds a price, so a house unlocked in
// another way shows the lock alone.
void HouseForm::decorate(reef::ui::ImageView* house, int id) {
  const reef::Size size = house->getContentSize();
  const HouseShop::Card card = HouseShop::card(*player(), id);
  if (card == HouseShop::Card::Unavailable) {
    auto* cover = reef::ui::ImageView::create(kComingSoon);
    cover->setPosition(size.width * 0.5f, size.height * 0.5f);
    house->addChild(cover);
    house->setTouchEnabled(false);
    return;
  }
  if (card == HouseShop::Card::Open) return;
  auto* lock = reef::ui::ImageView::create(kLockBadge);
  lock->setPosition(size.width * 0.5f, size.height * 0.4f);
  house->addChild(lock, 1, kLockTag);
  house->setColor(kLockedTint);
  if (card != HouseShop::Card::ForSale || !m_pPriceTemplate) return;
  reef::ui::Widget* price = m_pPriceTemplate->clone();
  house->addChild(price, 1, kPriceTag);
  if (auto* label =
          dynamic_cast<reef::ui::TextAtlas*>(reef::ui::seekWidgetByName(price, "AtlasLabel_gold"))) {
    // Relies on HouseShop having a record for each house it reports as ForSale.
    label->setString(sup::SupString::int2String(HouseShop::record(*player(), id)->price));
  }
}

void HouseForm::addHighlight(int id) {
  reef::ui::ImageView* house = getHouseImage(id);
  if (!house || !m_pHighlightTemplate) return;
  // An earlier light is removed first, so a house never carries two.
  house->removeChildByTag(kHighlightTag);
  house->addChild(m_pHighlightTemplate->clone(), -1, kHighlightTag);
}

void HouseForm::onSelectHouseButtonClicked(reef::Ref* sender, TouchType type) {
  auto* house = static_cast<reef::ui::Widget*>(sender);
  if (type == TouchType::Began) {
    sup::SupActions::ButtonAction(house);
    return;
  }
  if (type == TouchType::Cancelled) house->setScale(1);
  if (type != TouchType::Ended) return;
  // Stops the press effect before the scale is reset; an action still running could change it
  // again.
  house->stopAllActions();
  house->setScale(1);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  // The click is heard even when the tap is then ignored because a question is open or the card is
  // closing.
  if (m_bShrunk || m_bClosing || !player()) return;
  const int id = house->getTag();
  // The judgement comes first because it also shows the tips. For the present home it answers
  // true, and the second test then ends the tap with the card left open.
  if (!JudgeSubmenuItemBuy(id) || id == player()->currHouseId) return;
  // Done before moveIn, while currHouseId still names the old home.
  if (reef::ui::ImageView* current = getHouseImage(player()->currHouseId)) {
    if (reef::Node* light = current->getChildByTag(kHighlightTag)) light->setVisible(false);
  }
  HouseShop::moveIn(*player(), id);
  addHighlight(id);
  closeCard(&HouseForm::onChangeHouseAndCloseCallback);
}

// Answers whether the player may live in the house now. For a locked one it starts the next step
// itself, the unlock tip or the buy question, and returns false so that the caller stops.
bool HouseForm::JudgeSubmenuItemBuy(int id) {
  switch (HouseShop::choose(*player(), id)) {
    case HouseShop::Choice::MoveIn:
    case HouseShop::Choice::AlreadyHome:
      return true;
    case HouseShop::Choice::ShowUnlockTip:
      if (Form* tip = UIFactory::instance()->showUnlockTipForm(UnlockTipForm::kFreeHouse)) {
        addChild(tip, formOrder(WINDOW_UNLOCK_TIP));
      }
      return false;
    case HouseShop::Choice::AskToBuy:
      // Set before the delay starts, so a second tap or the close button cannot interfere while
      // the question is on its way.
      m_bShrunk = true;
      // afterBuyItemSuccessFunc compares the bought item with this id.
      m_pendingHouseId = id;
      sup::SupActions::BulgeNodeReverse(m_pFrameImage, 0, 1);
      runAction(
          reef::Sequence::create(reef::DelayTime::create(kBuyTipDelay), reef::CallFunc::create([this, id] {
                                   const int price = HouseShop::record(*player(), id)->price;
                                   // A child of the shop, so that closing the shop closes its question.
                                   if (Form* tip = UIFactory::instance()->showBuyTipForm(price, id)) {
                                     addChild(tip, formOrder(WINDOW_BUY_TIP));
                                   } else {
                                     // With no question on screen nobody would ask for the card
                                     // back, so it is reopened here.
                                     ReOpenHouseSelect(nullptr);
                                   }
                                 })));
      return false;
    case HouseShop::Choice::Nothing:
      break;
  }
  return false;
}

// Hears of each purchase that is announced, and ignores one whose payload is not a number or is
// not the house being asked about.
void HouseForm::afterBuyItemSuccessFunc(reef::Ref* object) {
  auto* payload = dynamic_cast<reef::IntegerObject*>(object);
  if (!payload || payload->value() != m_pendingHouseId || !player()) return;
  // The buy tip bought it at its yes tap; the shop only shows it.
  if (!player()->GetSubMenuItemStatusByID(m_pendingHouseId) && !HouseShop::buy(*player(), m_pendingHouseId)) {
    REEF_LOG_ERROR("HouseForm: house %d could not be bought", m_pendingHouseId);
    ReOpenHouseSelect(nullptr);
    return;
  }
  refreshSubmenuLockStatus(m_pendingHouseId);
  showCongratulationForm();
  // Cleared last, because the congratulation needs the id. m_bShrunk stays set, so the card
  // returns only when kReopenHouseShop arrives.
  m_pendingHouseId = -1;
}

// Added to the running scene, not to the shop. Without a scene or a form the card comes straight
// back instead.
void HouseForm::showCongratulationForm() {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  Form* congratulation = scene ? UIFactory::instance()->showCongratulationForm(m_pendingHouseId) : nullptr;
  if (congratulation) {
    scene->addChild(congratulation, formOrder(WINDOW_CONGRATULATION));
  } else {
    ReOpenHouseSelect(nullptr);
  }
}

// Undoes what decorate did for a locked house, without rebuilding the row or losing its scroll
// position.
void HouseForm::refreshSubmenuLockStatus(int id) {
  reef::ui::ImageView* house = getHouseImage(id);
  if (!house) return;
  house->setColor(kOpenTint);
  for (int tag : {kLockTag, kPriceTag}) {
    if (reef::Node* badge = house->getChildByTag(tag)) {
      badge->setVisible(false);
      badge->removeAllChildren();
    }
  }
}

// Does something only while the card is shrunk, so a stray notification cannot replay the opening.
// It also forgets the pending house, which ends a purchase that was declined.
void HouseForm::ReOpenHouseSelect(reef::Ref*) {
  if (!m_bShrunk || m_bClosing) return;
  m_bShrunk = false;
  m_pendingHouseId = -1;
  PopupCard::open(m_pFrameImage);
}

void HouseForm::onCloseButtonClicked(reef::ui::Widget*) {
  if (m_bShrunk || m_bClosing) return;
  closeCard(&HouseForm::onCloseButtonCallback);
}

// Both ways out pass through here, with `then` run by the closing as its callback. m_bClosing is
// never set back, since either callback removes the form.
void HouseForm::closeCard(void (HouseForm::*then)()) {
  m_bClosing = true;
  if (m_pBlocker) m_pBlocker->setVisible(false);
  PopupCard::close(m_pFrameImage, kClosedScale, [this, then] { (this->*then)(); });
}

void HouseForm::onCloseButtonCallback() { removeFromParent(true); }

void HouseForm::onChangeHouseAndCloseCallback() {
  // Removal may drop the last reference, and observers of the post run in between; the extra one
  // keeps the form alive until release, after which no member may be touched.
  retain();
  notify::post(notify::kRefreshBuilding);
  removeFromParent(true);
  release();
}

Form* UIFactory::showHouseForm() { return show<HouseForm>(WINDOW_HOUSE); }
