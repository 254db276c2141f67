/*
 * Runs the purchase card from layout to answer. init binds both buttons to handlers that meet in
 * closeThen, which locks the card, plays the closing animation and then runs the step it was given
 * before removing the form. The purchase is settled at the tap, so the animation's end carries
 * only its result. m_closing, set in closeThen, is what both handlers test first.
 */
#include "GUI/BuyTipForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/MessageBox.h"
#include "GUI/PopupCard.h"
#include "GUI/UIFactory.h"
#include "Platform/SupSDK.h"
#include "Support/Notifications.h"
#include "Support/SupString.h"
#include "base/ValueObjects.h"
#include "ui/TextAtlas.h"

BuyTipForm::BuyTipForm(int price, int subMenuId)
    : Form(WINDOW_BUY_TIP), m_price(price), m_subMenuId(subMenuId) {
  SupSDK::instance()->hideBannerAD();
}

BuyTipForm::~BuyTipForm() = default;

bool BuyTipForm::init() {
  if (!Form::init()) return false;
  SupSDK::instance()->hideBannerAD();
  m_pRoot = PopupCard::loadLayout(this, kLayoutFile, 0);
  m_pBlocker = PopupCard::require(m_pRoot, "Panel_geceng", kLayoutFile);
  m_pFrameImage = PopupCard::require(m_pRoot, "Image_bg", kLayoutFile);
  FormLayout::placeScaled(m_pFrameImage);
  // A node that is not a TextAtlas leaves the cast null, and the card then opens without its
  // price.
  if (auto* label =
          dynamic_cast<reef::ui::TextAtlas*>(PopupCard::require(m_pRoot, "AtlasLabel_gold", kLayoutFile))) {
    label->setString(sup::SupString::int2String(m_price));
  }
  m_pYesButton = dynamic_cast<reef::ui::Widget*>(PopupCard::require(m_pRoot, "Button_yes", kLayoutFile));
  m_pNoButton = dynamic_cast<reef::ui::Widget*>(PopupCard::require(m_pRoot, "Button_no", kLayoutFile));
  PopupCard::setTapHandler(m_pYesButton, [this](reef::ui::Widget* button) { onYesButtonClicked(button); });
  PopupCard::setTapHandler(m_pNoButton, [this](reef::ui::Widget* button) { onNoButtonClicked(button); });
  PopupCard::open(m_pFrameImage);
  return true;
}

void BuyTipForm::closeThen(std::function<void()> after) {
  // Both buttons stop at the first answer, so it is given exactly once.
  m_closing = true;
  if (m_pYesButton) m_pYesButton->setTouchEnabled(false);
  if (m_pNoButton) m_pNoButton->setTouchEnabled(false);
  if (m_pBlocker) m_pBlocker->setVisible(false);
  PopupCard::close(m_pFrameImage, 0, [this, after = std::move(after)] {
    retain();  // the form may be released by what `after` starts
    after();
    removeFromParent(true);
    release();
  });
}

void BuyTipForm::onYesButtonClicked(reef::ui::Widget*) {
  if (m_closing) return;
  Player* profile = player();
  // Ownership is asked first, so an item already owned counts as bought and no gold is spent on it
  // again. With no profile the result is false, as for a refused purchase.
  const bool bought = profile && (profile->GetSubMenuItemStatusByID(m_subMenuId) ||
                                  profile->buySubMenuItem(m_subMenuId, m_price));
  closeThen([this, bought] {
    if (!bought) {
      // The handler is empty: this form is removed right after the box opens and waits for no
      // answer.
      showMessageBoxID(kTooLittleGold, AlertHandler{}, MT_YESNO);
      notify::post(notify::kReopenHouseShop);
      return;
    }
    notify::post(notify::kItemBought, reef::IntegerObject::create(m_subMenuId));
  });
}

void BuyTipForm::onNoButtonClicked(reef::ui::Widget*) {
  if (m_closing) return;
  // Runs at the tap, so before the card shrinks and before the shop is told to reopen. A yes that
  // fails for lack of gold does not come through here.
  if (m_failureCall) m_failureCall();
  closeThen([] { notify::post(notify::kReopenHouseShop); });
}

Form* UIFactory::showBuyTipForm(int price, int subMenuId) {
  return show<BuyTipForm>(WINDOW_BUY_TIP, price, subMenuId);
}
