/*
 * Runs the spa room on top of ToolBarForm, which does the paging and calls back through
 * onPageEntered and onPageTurned. The three bottled consumables share one table: its rows hold the
 * widget names, refill code and price record, and setUpConsumables adds the widget pointers once
 * the layout is loaded. A press on a buy button passes through its handler to onBuyButton and on
 * to onBuyGeneralFunc, which buys into the profile and redraws. Bottles and gauges are computed
 * from the profile's unit counts at each refresh, so no second count has to be kept in step.
 */
#include "GUI/Game/SpaForm.h"

#include <algorithm>
#include <set>
#include <string>

#include "Entity/CommonData.h"
#include "Entity/CommonDataList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/MessageBox.h"
#include "GUI/UIFactory.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kOutOfGoldMessage = "Item3";

}  // namespace

// The refill codes 1 to 3 must match the numbers the three click handlers pass to onBuyButton. The
// first row also serves as getConsumable's fallback.
SpaForm::SpaForm()
    : ToolBarForm(WINDOW_SPA, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                  kPageCount),
      consumables_{{
          {ITEM_TYPE_XIFAYE, "Image_xifa_yeti", "Image_xifaye_jindutiaokuang", "res/spa/spa_daoju_xifa_0", 1,
           Player::kShampooRecord, 60000, &SpaForm::onBuyXifayeButtonClicked},
          {ITEM_TYPE_HUFASU, "Image_hufasu_yeti", "Image_hufasu_jindutiaokuang", "res/spa/spa_daoju_huafa_0",
           2, Player::kConditionerRecord, 60001, &SpaForm::onBuyHufasuButtonClicked},
          {ITEM_TYPE_XIMIANNAI, "Image_ximiannai_yeti", "Image_ximiannai_jindutiaokuang",
           "res/spa/spa_daoju_ximian_0", 3, Player::kFaceWashRecord, 60002,
           &SpaForm::onBuyXimiannaiButtonClicked},
      }} {}

SpaForm::~SpaForm() = default;

void SpaForm::onEnter() { GameForm::onEnter(); }

bool SpaForm::init() {
  if (!initRoom(kLayoutFile)) return false;
  setUpConsumables();
  // Cleared before the first refresh, so that opening the room fills the gauges without sparkles
  // or the refill sound.
  refillSparkle = false;
  refreshjindutiaoForItem();
  return true;
}

// Needs the tool bar panel that initRoom has found. A missing widget leaves its pointer null and
// the rest of the row still works, so later code has to test each pointer.
void SpaForm::setUpConsumables() {
  for (Consumable& consumable : consumables_) {
    consumable.liquid = dynamic_cast<reef::ui::ImageView*>(toolBarChild(consumable.liquidName));
    reef::Node* gauge = toolBarChild(consumable.gaugeName);
    if (!gauge) continue;
    consumable.bar = dynamic_cast<reef::ui::LoadingBar*>(gauge->getChildByName("LoadingBar_jindutiao"));
    consumable.buyButton = dynamic_cast<reef::ui::ImageView*>(gauge->getChildByName("Image_button"));
    if (!consumable.bar || !consumable.buyButton) {
      REEF_LOG_ERROR("%s: %s lacks LoadingBar_jindutiao or Image_button", kLayoutFile, consumable.gaugeName);
    }
    if (consumable.bar) consumable.bar->setLocalZOrder(-1);
    if (consumable.buyButton) {
      // Copies the member pointer out of the row, so the listener holds the handler itself and no
      // reference to the loop's variable.
      const auto handler = consumable.handler;
      consumable.buyButton->setTouchEnabled(true);
      consumable.buyButton->addTouchEventListener(
          [this, handler](reef::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    }
  }
}

const SpaForm::Consumable& SpaForm::getConsumable(int refillCode) const {
  for (const Consumable& consumable : consumables_) {
    if (consumable.refillCode == refillCode) return consumable;
  }
  // An unknown code yields the shampoo row, so callers get a valid reference but no sign that the
  // code was wrong.
  return consumables_[0];
}

int SpaForm::unitsLeft(EGameItemType tool) {
  Player* profile = player();
  return profile ? profile->consumableUnits(tool) : 0;
}

void SpaForm::refreshjindutiaoForItem() {
  for (Consumable& consumable : consumables_) {
    // The clamp keeps a stored count within the pictures 1 to 5 and the gauge within 0 to 100
    // percent.
    const int units = std::clamp(unitsLeft(consumable.tool), 0, kBottleUnits);
    if (consumable.liquid) {
      consumable.liquid->setVisible(units > 0);
      // Three units of shampoo load "res/spa/spa_daoju_xifa_03.png". At zero the picture is hidden
      // instead and no file is asked for.
      if (units > 0) consumable.liquid->loadTexture(consumable.bottlePrefix + std::to_string(units) + ".png");
    }
    if (!consumable.bar) continue;
    // Three of five units give 60 percent. The count becomes a float first, so the division keeps
    // its fraction.
    const float percent = static_cast<float>(units) * 100.0f / kBottleUnits;
    consumable.bar->setPercent(percent);
    if (!refillSparkle) continue;
    // The sparkle of an earlier refill goes first; otherwise each refill would leave one more on
    // the bar.
    consumable.bar->removeChildByTag(consumable.sparkleTag);
    if (auto* sparkle = reef::ParticleSystem::create(kGaugeSparkle)) {
      const reef::Size size = consumable.bar->getContentSize();
      // Sits at the end of the filled part, halfway up: at 60 percent of a bar 200 wide, x is 120.
      sparkle->setPosition(percent * size.width / 100.0f, size.height * 0.5f);
      sparkle->setTag(consumable.sparkleTag);
      consumable.bar->addChild(sparkle, kGaugeSparkleOrder);
    }
  }
  if (refillSparkle) SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CHONGTIAN, false);
}

void SpaForm::onBuyXifayeButtonClicked(reef::Ref* sender, TouchType type) { onBuyButton(1, sender, type); }

void SpaForm::onBuyHufasuButtonClicked(reef::Ref* sender, TouchType type) { onBuyButton(2, sender, type); }

void SpaForm::onBuyXimiannaiButtonClicked(reef::Ref* sender, TouchType type) { onBuyButton(3, sender, type); }

// The purchase happens when the finger goes down; lifting it or a cancelled touch only restores
// the button's size. Without a price record nothing is bought.
void SpaForm::onBuyButton(int refillCode, reef::Ref* sender, TouchType type) {
  auto* button = dynamic_cast<reef::Node*>(sender);
  if (type == TouchType::Ended || type == TouchType::Cancelled) {
    if (button) button->setScale(1.0f);
    return;
  }
  if (type != TouchType::Began) return;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  if (button) sup::SupActions::ButtonAction(button);
  const Consumable& consumable = getConsumable(refillCode);
  Player* profile = player();
  const CommonData* record = profile && profile->getCommonDataList()
                                 ? profile->getCommonDataList()->getCommonDataByID(consumable.commonRecord)
                                 : nullptr;
  if (!record) {
    REEF_LOG_ERROR("commonData.json has no record %d: the refill has no price", consumable.commonRecord);
    return;
  }
  onBuyGeneralFunc(refillCode, record->price, unitsLeft(consumable.tool));
}

// Example: with 2 units left, a price of 10 and 25 gold, two purchases succeed and the third is
// refused. The message appears, and the gauge is still redrawn at 4 units because the first two
// are already saved.
void SpaForm::onBuyGeneralFunc(int refillCode, int unitPrice, int currentCount) {
  if (currentCount >= kBottleUnits) return;
  Player* profile = player();
  if (!profile) return;
  const EGameItemType tool = getConsumable(refillCode).tool;
  int bought = 0;
  for (int unit = currentCount; unit < kBottleUnits; ++unit) {
    // Each unit is its own purchase: the gold and the unit are saved together.
    if (!profile->buyConsumable(tool, 1, unitPrice)) {
      showMessageBoxID(kOutOfGoldMessage);
      // Nothing changed in the profile, so the redraw with its sparkle and sound is skipped.
      if (bought == 0) return;
      break;
    }
    ++bought;
  }
  // Must be set before the refresh, which reads it to decide on sparkles and sound.
  refillSparkle = true;
  refreshjindutiaoForItem();
}

void SpaForm::initMonsterImage(int toolType, bool flag) {
  if (ItemBase* tool = getItem(toolType)) tool->initMonsterImage(flag);
}

// Called after currentPage has changed, so comparing it with fromPage tells the direction. Turning
// right needs a call only on pages 2 and 3, turning left only on pages 1 and 2.
void SpaForm::onPageEntered(int fromPage) {
  if (currentPage > fromPage) {
    if (currentPage == 2) initMonsterImage(ITEM_TYPE_CHUIFENGJI, false);  // the drops fall again
    if (currentPage == 3) initMonsterImage(ITEM_TYPE_HAIR, false);        // hair tied up for the face
    return;
  }
  if (currentPage == 1) {
    initMonsterImage(ITEM_TYPE_CHUIFENGJI, true);
    initMonsterImage(ITEM_TYPE_HAIR, true);
  }
  // Coming back from page 3 passes true and then false; the order matters, as the last call is the
  // one that entering from page 1 makes.
  if (currentPage == 2) {
    initMonsterImage(ITEM_TYPE_CHUIFENGJI, true);
    initMonsterImage(ITEM_TYPE_CHUIFENGJI, false);
  }
}

void SpaForm::onPageTurned() {
  // A blemish listed by two tools goes back to its start once.
  std::set<MonsterBase*> seen;
  for (int32_t type : itemTypeList) {
    ItemBase* tool = getItem(type);
    if (!tool) continue;
    // Loops over a copy, so a reset that changes the tool's own list cannot upset the iteration.
    const std::vector<MonsterBase*> monsters = tool->getMonsters();
    for (MonsterBase* monster : monsters) {
      if (seen.insert(monster).second) monster->initMonsterStatus();
    }
  }
}

// Closing the tool bar first sets the final page, after which neither page button nor swipe does
// anything while the closing form is up.
void SpaForm::TurnToJiesuanFormFuc() {
  closeToolBar();
  // Saved as earned at once; the house hub plays the unlock at its next opening.
  if (Player* profile = player()) profile->earnMakeupRooms();
  ShowJiesuanForm();
}

Form* UIFactory::showSpaForm() { return show<SpaForm>(WINDOW_SPA); }
