// The spa room's play form (EGameRoom 0): the heroine's hair is washed,
// conditioned, dried and tied, her face washed, steamed, cleared of pimples
// and patched, on twenty tools over eight pages of a sliding tool bar
// ("spa.csb"). Shampoo, conditioner and face wash are consumables: their
// bottles show the units left (0-5), their gauges fill in fifths, and a tap
// on a gauge's coin button buys the missing units with gold, one atomic
// purchase per unit, as far as the gold goes.
//
// Pages: right turns 0 -> 7 (entering page 2 lets the dryer's drops fall
// again, entering page 3 ties the hair up), right on page 7 shows the
// well-done popup; its next button ends the room (page 8), which opens the
// makeup room.
#pragma once

#include <array>

#include "GUI/Game/ToolBarForm.h"

namespace reef::ui {
class ImageView;
class LoadingBar;
}  // namespace reef::ui

class SpaForm : public ToolBarForm {
 public:
  static constexpr const char* kLayoutFile = "spa.csb";
  static constexpr int kPageCount = 8;
  static constexpr int kFinalPage = kPageCount;  // the room is over
  // A full bottle.
  static constexpr int kBottleUnits = 5;
  static constexpr const char* kGaugeSparkle = "res/spa/effect_jindu_star.plist";
  static constexpr int kGaugeSparkleOrder = 10;

  // One consumable: its tool, widgets and price.
  struct Consumable {
    EGameItemType tool;
    const char* liquidName;    // the bottle showing the units left
    const char* gaugeName;     // the gauge frame with "LoadingBar_jindutiao" and "Image_button"
    const char* bottlePrefix;  // + units + ".png"
    int refillCode;
    int commonRecord;  // CommonData id of the unit price
    int sparkleTag;
    void (SpaForm::*handler)(reef::Ref*, reef::ui::Widget::TouchEventType);
    reef::ui::ImageView* liquid = nullptr;
    reef::ui::LoadingBar* bar = nullptr;
    reef::ui::ImageView* buyButton = nullptr;
  };

  SpaForm();
  ~SpaForm() override;

  void onEnter() override;
  bool init() override;
  // The bottles and gauges; after a refill, the sparkle at each gauge's end.
  void refreshjindutiaoForItem() override;
  void TurnToJiesuanFormFuc() override;

  void onBuyXifayeButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onBuyHufasuButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onBuyXimiannaiButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // Buys the units missing to a full bottle, one by one, while the gold lasts;
  // "Item3" when it runs out. Nothing for a full bottle.
  void onBuyGeneralFunc(int refillCode, int unitPrice, int currentCount);

  const Consumable& getConsumable(int refillCode) const;
  const char* typeName() const override { return "SpaForm"; }

 private:
  void setUpConsumables();
  void onBuyButton(int refillCode, reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // The units left of a consumable in the profile.
  static int unitsLeft(EGameItemType tool);
  // The hair steps of pages 1-3 (the dryer's drops, the band).
  void onPageEntered(int fromPage) override;
  // Every blemish of the spa tools back to its start.
  void onPageTurned() override;
  void initMonsterImage(int toolType, bool flag);

  std::array<Consumable, 3> consumables_;
};
