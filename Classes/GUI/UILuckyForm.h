// The lucky draw: four closed chests after a rewarded video. The player taps
// one; all four open, each with a prize, and the tapped chest's prize is won
// (an item or gold) and saved at once; the other three show what they held,
// dimmed. 9 s after the tap the prize is delivered (the house hub flies it
// into the house; a room shows the congratulation popup for an item) and the
// form closes. It does not answer the back key.
//
//   auto* lucky = new UILuckyForm();   // created directly, as the hub and rooms do
//   if (lucky->init()) { lucky->autorelease(); scene->addChild(lucky, 20, 10); }
//   else lucky->release();
#pragma once

#include <vector>

#include "GUI/Form.h"
#include "GUI/LuckyDraw.h"
#include "ui/Widget.h"

class UILuckyForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "UIlucky.csb";
  static constexpr const char* kChestFile = "res/common/LuckyAction.csb";
  static constexpr int kChestCount = 4;
  static constexpr int kPrizeIconTag = 9999;
  static constexpr int kStarsTag = 111;
  static constexpr float kRevealDelay = 2.0f;
  static constexpr float kDeliveryDelay = 7.0f;

  UILuckyForm();
  ~UILuckyForm() override;
  // False only when the base initialisation fails.
  bool init() override;

  void onCloseButtonCallback(reef::Ref* object);
  void onCloseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onItemTouchListener(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Opens the chests with chest `chosen` (1-4) as the one tapped; draws and
  // saves the prizes.
  void ActionLuckySpecial(int chosen);
  // Draws one prize and appends it (the first-draw rule included).
  void results();
  void Actionte(reef::Vec2 position, int chest);
  void LuckyJie(float dt);
  void createdaoju(float dt);
  void createglob(float dt);
  void createwu(float dt);

  int getChosenChest() const { return m_chosenChest; }
  const std::vector<LuckyPrize>& getPrizes() const { return m_prizes; }
  const std::vector<reef::Node*>& getChestNodes() const { return m_chestNodes; }
  const LuckyPrize* getChosenPrize() const;
  const char* typeName() const override { return "UILuckyForm"; }

 private:
  void revealPrize(reef::Node* chest, const LuckyPrize& prize, bool chosen);
  // In a room: the congratulation popup for a won item (it is owned already).
  void showCongratulation(int subMenuId);
  // At the hub the prize's coins count the gold counter up when they arrive
  // (9 s later): until then it keeps showing the gold before the prize.
  static void holdHubCounter(const LuckyPrize& prize, int goldBefore);

  reef::ui::Widget* m_pGeceng = nullptr;
  reef::ui::Widget* m_pImageBg = nullptr;
  reef::ui::Widget* m_pClose = nullptr;
  std::vector<reef::ui::Widget*> m_chestButtons;
  std::vector<LuckyPrize> m_prizes;
  std::vector<reef::Node*> m_chestNodes;
  int m_chosenChest = 0;
};
