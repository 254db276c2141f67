// The house shop: a row of the seven houses, each shown open, locked with
// its gold price, locked as a reward to come, or covered as not available;
// the current house glows. Tapping an owned house moves the heroine there
// (the hub redraws its house on notify::kRefreshBuilding); tapping a house for
// sale shrinks the shop and asks through the buy tip, whose answer comes
// back as a notification. The rules live in HouseShop; the purchase is one
// write of the profile's economy API.
#pragma once

#include <array>

#include "GUI/Form.h"
#include "GUI/HouseShop.h"
#include "base/Ref.h"
#include "ui/Widget.h"

namespace reef::ui {
class ImageView;
class ScrollView;
}  // namespace reef::ui

class HouseForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "selecthouse.csb";
  static constexpr const char* kLockBadge = "res/common/commonl_button_suo.png";
  static constexpr const char* kComingSoon = "res/house/house_fangzishengji_fangzi07_zi.png";
  static constexpr int kLockTag = 30000;
  static constexpr int kPriceTag = 30001;
  static constexpr int kHighlightTag = 30002;
  static constexpr float kSpacing = 100;
  static constexpr float kBuyTipDelay = 0.4f;
  static constexpr float kClosedScale = 0.2f;

  // Observes the buy tip's answers.
  HouseForm();
  ~HouseForm() override;
  bool init() override;

  void onCloseButtonClicked(reef::ui::Widget* button);
  void onSelectHouseButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Builds the row of houses anew.
  void RefreshSubMenu();
  // Whether house `id` may be moved into now; otherwise asks to buy it or
  // tells why it is locked.
  bool JudgeSubmenuItemBuy(int id);
  // The house is drawn as owned: white, without lock and price.
  void refreshSubmenuLockStatus(int id);
  void onCloseButtonCallback();
  void onChangeHouseAndCloseCallback();
  void showCongratulationForm();
  // notify::kReopenHouseShop: the card grows back.
  void ReOpenHouseSelect(reef::Ref* object);
  // notify::kItemBought: pays and owns the asked house.
  void afterBuyItemSuccessFunc(reef::Ref* object);

  reef::ui::ScrollView* getHouseList() const { return m_pHouseList; }
  reef::ui::ImageView* getHouseImage(int id) const;
  int getPendingHouseId() const { return m_pendingHouseId; }
  const char* typeName() const override { return "HouseForm"; }
  bool isClosing() const override { return m_bClosing; }

 private:
  void decorate(reef::ui::ImageView* house, int id);
  void addHighlight(int id);
  void closeCard(void (HouseForm::*then)());

  reef::Node* m_pBlocker = nullptr;
  reef::Node* m_pFrameImage = nullptr;
  reef::ui::ScrollView* m_pHouseList = nullptr;
  std::array<int, HouseShop::kHouseIds.size()> m_houseIds = HouseShop::kHouseIds;
  // The template entry and its pieces, kept out of the list.
  reef::RefPtr<reef::ui::ImageView> m_pTemplate;
  reef::ui::Widget* m_pHighlightTemplate = nullptr;
  reef::ui::Widget* m_pPriceTemplate = nullptr;
  int m_pendingHouseId = -1;
  bool m_bShrunk = false;
  bool m_bClosing = false;
};
