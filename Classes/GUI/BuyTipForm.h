// Asks whether to buy an item (a house, a variant) for its price in gold,
// with yes and no. It only asks: with enough gold, yes posts
// notify::kItemBought with the item's id and the observer (the house shop or
// the room's play form) pays and grants it through the profile's economy
// API; with too little gold yes shows the message "Item3". No, and too
// little gold, post notify::kReopenHouseShop so that the shop grows back.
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
  std::function<void()> m_failureCall;
};
