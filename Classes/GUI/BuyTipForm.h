// Asks whether to buy an item (a house, a variant) for its price in gold,
// with yes and no. With enough gold, yes buys it at the tap through the
// profile's economy API (the gold spent and the item owned in one saved
// write), so that nothing the child confirmed is lost to a kill while the
// card closes; when it has closed, notify::kItemBought with the item's id
// lets the observer (the house shop or the room's play form) show it. With
// too little gold yes buys nothing and shows the message "Item3". No, and
// too little gold, post notify::kReopenHouseShop so that the shop grows back.
#pragma once

#include <functional>

#include "GUI/Form.h"
#include "ui/Widget.h"

class BuyTipForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "buyTip.csb";
  static constexpr const char* kTooLittleGold = "Item3";

  BuyTipForm(int price, int subMenuId);
  ~BuyTipForm() override;
  bool init() override;

  // Runs when the player answers no.
  void setFailureCall(std::function<void()> call) { m_failureCall = std::move(call); }
  void onYesButtonClicked(reef::ui::Widget* button);
  void onNoButtonClicked(reef::ui::Widget* button);

  int getPrice() const { return m_price; }
  int getSubMenuId() const { return m_subMenuId; }
  const char* typeName() const override { return "BuyTipForm"; }
  bool isClosing() const override { return m_closing; }

 private:
  // Buttons off, blocker hidden, the card shrinks to nothing; then `after`
  // and the form goes.
  void closeThen(std::function<void()> after);

  reef::Node* m_pFrameImage = nullptr;
  reef::Node* m_pBlocker = nullptr;
  reef::ui::Widget* m_pYesButton = nullptr;
  reef::ui::Widget* m_pNoButton = nullptr;
  int m_price = 0;
  int m_subMenuId = 0;
  bool m_closing = false;
  std::function<void()> m_failureCall;
};
