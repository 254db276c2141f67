/*
 * Runs one draw from the tap to the delivery. init wires the buttons, and a tapped button's tag
 * goes to ActionLuckySpecial, which draws the prizes, awards the tapped one and swaps the buttons
 * for opening chests. LuckyJie then fills the chests from m_prizes and schedules the delivery and
 * the form's removal. m_chosenChest ties these steps together: at 0 the draw is still open, and a
 * chest number from 1 to 4 blocks further taps and the close button.
 */
#include "GUI/UILuckyForm.h"

#include <cstdio>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/FormTable.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/SelectForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/Notifications.h"
#include "Support/SupWidget.h"
#include "actions/FadeTo.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ActionTimeline.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"
#include "ui/TextAtlas.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kOpenAnimation = "animation0";
constexpr const char* kStarsFile = "res/common/effect_ star1.plist";
constexpr const char* kGoldImage = "res/common/common_button_gold.png";
constexpr const char* kDigits = "res/common/common_shuzi.png";
constexpr const char* kPlusImage = "res/common/jiesuan_jia.png";
constexpr int kDigitWidth = 13, kDigitHeight = 20;
constexpr uint8_t kDimmedOpacity = 150;
constexpr float kDimmedScale = 0.8f;
constexpr float kDimSeconds = 4.0f;
constexpr float kFadeInSeconds = 5.0f;
constexpr int kChestZOrder = 20;
constexpr const char* kRevealKey = "LuckyJie";

std::string decimal(int value) { return std::to_string(value); }

// Opacity starts at 0 so that the node appears gradually. Begun by LuckyJie 2 s after the tap, the
// 5 s fade ends at 7 s, 2 s before the form closes.
void fadeIn(reef::Node* node) {
  node->setOpacity(0);
  node->runAction(reef::FadeTo::create(kFadeInSeconds, 255));
}

}  // namespace

UILuckyForm::UILuckyForm() : Form(WINDOW_LUCKY) {
  notify::observe(this, notify::kRemoveLuckyDraw,
                  [this](reef::Ref* object) { onCloseButtonCallback(object); });
}

// The observer's lambda captures this, so it must go before the form does; a later notification
// would otherwise call into a destroyed object.
UILuckyForm::~UILuckyForm() { reef::NotificationCenter::instance().removeAllObservers(this); }

bool UILuckyForm::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pRoot) {
    // Nothing to tap: the form would only block the screen.
    REEF_LOG_ERROR("lucky draw: %s cannot be loaded; the draw is not shown", kLayoutFile);
    return false;
  }
  addChild(m_pRoot, 1);
  if (reef::ui::ActionTimeline* glow = reef::ui::LayoutLoader::createTimeline(kLayoutFile)) {
    m_pRoot->runAction(glow);
    glow->play("animation", true);
  }
  m_pGeceng = sup::SupWidget::find(m_pRoot, "Panel_geceng", kLayoutFile);
  FormLayout::stretchToScreen(m_pGeceng);
  m_pImageBg = sup::SupWidget::find(m_pRoot, "Image_bg", kLayoutFile);
  FormLayout::placeScaled(m_pImageBg);
  FormLayout::stretchToScreen(m_pImageBg);
  m_pClose = sup::SupWidget::find(m_pRoot, "Image_close", kLayoutFile);
  if (m_pClose) {
    FormLayout::placeScaled(m_pClose);
    m_pClose->setTouchEnabled(true);
    m_pClose->addTouchEventListener(
        [this](reef::Ref* sender, TouchType type) { onCloseButtonClicked(sender, type); });
  }
  // Buttons and tags count from 1, the glow images from 0: Button_3 gets tag 3 and holds
  // Image_bg_2. The tag later selects the prize and the chest's pictures.
  for (int i = 1; i <= kChestCount; ++i) {
    const std::string name = "Button_" + decimal(i);
    reef::ui::Widget* button = sup::SupWidget::find(m_pRoot, name.c_str(), kLayoutFile);
    if (!button) continue;
    FormLayout::placeScaled(button);
    button->setTag(i);
    button->addTouchEventListener(
        [this](reef::Ref* sender, TouchType type) { onItemTouchListener(sender, type); });
    const std::string glow = "Image_bg_" + decimal(i - 1);
    if (reef::Node* light = reef::ui::seekNodeByName(button, glow)) light->setLocalZOrder(-1);
    m_chestButtons.push_back(button);
  }
  return true;
}

void UILuckyForm::onCloseButtonCallback(reef::Ref*) { removeFromParent(true); }

void UILuckyForm::onCloseButtonClicked(reef::Ref*, TouchType type) {
  // Once a chest is chosen its prize has been awarded and the form leaves by the createwu timer,
  // so the button no longer acts.
  if (type != TouchType::Ended || m_chosenChest != 0) return;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  m_chestButtons.clear();
  removeFromParent(true);
}

void UILuckyForm::onItemTouchListener(reef::Ref* sender, TouchType type) {
  if (type != TouchType::Ended || m_chosenChest != 0) return;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  ActionLuckySpecial(static_cast<reef::Node*>(sender)->getTag());
}

// Chest 1 maps to m_prizes[0]; before a tap the result is null. The pointer leads into the vector
// and a later push_back may invalidate it, so take it only after the last results call.
const LuckyPrize* UILuckyForm::getChosenPrize() const {
  if (m_chosenChest < 1 || m_chosenChest > static_cast<int>(m_prizes.size())) return nullptr;
  return &m_prizes[m_chosenChest - 1];
}

void UILuckyForm::results() {
  if (Player* profile = player()) {
    m_prizes.push_back(LuckyDraw(*profile).next());
  } else {
    REEF_LOG_ERROR("lucky draw: no player profile; the chest holds nothing");
    m_prizes.push_back(LuckyPrize{LuckyPrize::kGold, 0, 0});
  }
}

void UILuckyForm::ActionLuckySpecial(int chosen) {
  if (m_chosenChest != 0 || chosen < 1 || chosen > kChestCount) return;
  if (m_pClose) {
    m_pClose->setTouchEnabled(false);
    m_pClose->setVisible(false);
  }
  // Set before the code below needs it: getChosenPrize reads it to find the prize, and Actionte
  // compares each chest with it to decide which ones to dim.
  m_chosenChest = chosen;
  // Every draw comes before the award, so the award cannot influence what the other chests hold.
  for (size_t i = 0; i < m_chestButtons.size(); ++i) results();
  // The prize is the child's the moment she has it: saved before anything shows it.
  const LuckyPrize* prize = getChosenPrize();
  if (prize && player()) {
    // Read before award, which may change the total; the hub counter needs the old value.
    const int goldBefore = player()->totalGold;
    LuckyDraw(*player()).award(*prize);
    holdHubCounter(*prize, goldBefore);
  }
  // Buttons are hidden, not removed; each passes its position and tag to the chest node that takes
  // its place. The order of the buttons carries over to m_chestNodes, which LuckyJie walks by
  // index alongside m_prizes.
  for (reef::ui::Widget* button : m_chestButtons) {
    button->setTouchEnabled(false);
    button->setVisible(false);
    Actionte(button->getPosition(), button->getTag());
  }
  const bool gold = !prize || prize->kind == LuckyPrize::kGold;
  SoundManage::instance()->playSound(
      gold ? SoundMapping::SOUND_EFFECT_KAIBAOXIANGJINBI : SoundMapping::SOUND_EFFECT_KAIBAOXIANGDAOJU,
      false);
}

void UILuckyForm::Actionte(reef::Vec2 position, int chest) {
  reef::Node* node = reef::ui::LayoutLoader::createNode(kChestFile);
  reef::ui::ActionTimeline* timeline = reef::ui::LayoutLoader::createTimeline(kChestFile);
  if (!node) {
    REEF_LOG_ERROR("lucky draw: %s cannot be loaded; chest %d stays closed", kChestFile, chest);
    return;
  }
  // File names follow the chest number: chest 2 loads common_button_2.png for the closed picture,
  // then common_button_2_0.png into Image_2 and common_button_2_1.png into Image_3. With a
  // one-digit chest the longest path has 32 characters, which fits the buffer.
  char file[64];
  std::snprintf(file, sizeof file, "res/common/common_button_%d.png", chest);
  if (auto* closed = dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(node, "Image_1", kChestFile)))
    closed->loadTexture(file);
  for (int part = 0; part < 2; ++part) {
    std::snprintf(file, sizeof file, "res/common/common_button_%d_%d.png", chest, part);
    const char* name = part == 0 ? "Image_2" : "Image_3";
    if (auto* open = dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(node, name, kChestFile)))
      open->loadTexture(file);
  }
  for (const char* name : {"Particle_1", "Particle_2"}) {
    if (auto* particles = dynamic_cast<reef::ParticleSystem*>(reef::ui::seekNodeByName(node, name))) {
      particles->setVisible(false);
      particles->setPositionType(reef::ParticleSystem::PositionType::Free);
    }
  }
  node->setPosition(position);
  node->setVisible(true);
  m_pRoot->addChild(node, kChestZOrder);
  m_chestNodes.push_back(node);
  // Every chest springs open; the ones not chosen stay smaller and fade back.
  if (timeline) {
    node->runAction(timeline);
    timeline->play(kOpenAnimation, false);
  }
  // The images of the other chests sink to opacity 150 of 255, about 59 percent, over 4 s. This
  // starts at the tap, so it is still running when the prizes appear at 2 s.
  if (chest != m_chosenChest) {
    node->setScale(kDimmedScale);
    for (const char* name : {"Image_1", "Image_2", "Image_3"}) {
      if (reef::Node* image = reef::ui::seekNodeByName(node, name))
        image->runAction(reef::FadeTo::create(kDimSeconds, kDimmedOpacity));
    }
  }
  scheduleOnce([this](float dt) { LuckyJie(dt); }, kRevealDelay, kRevealKey);
}

// Puts a picture of the prize into an opened chest. prize.value is an amount for gold, shown with
// a coin and a plus sign, and an id for an item, shown by its icon. The chosen chest shows its
// prize at once, the others fade theirs in. If the panel or picture is missing the method just
// returns; the award was made earlier and does not depend on it.
void UILuckyForm::revealPrize(reef::Node* chest, const LuckyPrize& prize, bool chosen) {
  if (prize.kind == LuckyPrize::kGold) {
    reef::Node* panel = reef::ui::seekNodeByName(chest, "Panel_1");
    auto* coin = reef::ui::ImageView::create(kGoldImage);
    if (!panel || !coin) return;
    panel->addChild(coin, 50);
    coin->setScale(chosen ? 0.7f : 0.8f);
    // Amount and plus sign are placed from the coin's size and position. For a 100 by 80 coin at
    // (0, 0) the amount goes to (-50, 20) and the plus sign to (-120, 30), further left.
    const reef::Size size = coin->getContentSize();
    const reef::Vec2 at = coin->getPosition();
    if (auto* amount =
            reef::ui::TextAtlas::create(decimal(prize.value), kDigits, kDigitWidth, kDigitHeight, "0")) {
      amount->setScale(1.5f);
      amount->setPosition({at.x - size.width * 0.5f, at.y + size.height * 0.5f - 20});
      coin->addChild(amount, chosen ? 60 : 10);
      if (!chosen) fadeIn(amount);
    }
    if (auto* plus = reef::ui::ImageView::create(kPlusImage)) {
      plus->setScale(1.2f);
      plus->setPosition({at.x - size.width - 20, at.y + size.height * 0.5f - 10});
      coin->addChild(plus, 50);
      if (!chosen) fadeIn(plus);
    }
    if (!chosen) fadeIn(coin);
    return;
  }
  reef::Node* panel = reef::ui::seekNodeByName(chest, "Panel_1_1");
  const std::string icon = player() ? player()->getIconResByID(prize.value) : std::string();
  auto* image = icon.empty() ? nullptr : reef::ui::ImageView::create(icon);
  if (!panel || !image) return;
  image->setTag(kPrizeIconTag);
  panel->addChild(image, 20);
  if (!chosen) fadeIn(image);
}

void UILuckyForm::LuckyJie(float) {
  for (size_t i = 0; i < m_chestNodes.size() && i < m_prizes.size(); ++i) {
    reef::Node* chest = m_chestNodes[i];
    const bool chosen = static_cast<int>(i) + 1 == m_chosenChest;
    if (chosen) {
      if (reef::Node* spot = reef::ui::seekNodeByName(chest, "Panel_1_0")) {
        if (auto* stars = reef::ParticleSystem::create(kStarsFile)) {
          stars->setPosition(spot->getPosition());
          stars->setTag(kStarsTag);
          stars->setAutoRemoveOnFinish(true);
          stars->setPositionType(reef::ParticleSystem::PositionType::Free);
          spot->addChild(stars, 1);
        }
      }
    }
    revealPrize(chest, m_prizes[i], chosen);
  }
  if (const LuckyPrize* prize = getChosenPrize()) {
    if (prize->kind == LuckyPrize::kGold) {
      scheduleOnce([this](float dt) { createglob(dt); }, kDeliveryDelay, "createglob");
    } else {
      scheduleOnce([this](float dt) { createdaoju(dt); }, kDeliveryDelay, "createdaoju");
    }
  }
  // Scheduled whatever the prize, so the form also goes when there is nothing to deliver. The
  // delivery calls read m_prizes, which dies with the form, so their delay must not exceed this
  // one.
  scheduleOnce([this](float dt) { createwu(dt); }, kDeliveryDelay, "createwu");
}

void UILuckyForm::createglob(float) {
  const LuckyPrize* prize = getChosenPrize();
  if (!prize) return;
  notify::post(notify::kGoldPrizeWon, reef::TextObject::create(decimal(prize->value)));
}

void UILuckyForm::createdaoju(float) {
  const LuckyPrize* prize = getChosenPrize();
  if (!prize) return;
  // In the game scene the popup is opened directly and no notification is posted; elsewhere the
  // item id goes out as text.
  if (SceneManager::instance()->getCurrentSceneId() == SCENE_GAME) {
    showCongratulation(prize->value);
    return;
  }
  notify::post(notify::kItemPrizeWon, reef::TextObject::create(decimal(prize->value)));
}

void UILuckyForm::showCongratulation(int subMenuId) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  // The factory gives null while such a form is already open. Without a running scene the new
  // popup gets no parent and goes with the autorelease pool.
  Form* popup = UIFactory::instance()->showCongratulationForm(subMenuId);
  if (scene && popup) scene->addChild(popup, form_order::kHighPopup);
}

void UILuckyForm::holdHubCounter(const LuckyPrize& prize, int goldBefore) {
  if (prize.kind != LuckyPrize::kGold) return;
  // Away from the hub there is no select form to find; the cast passes the null on and nothing is
  // held.
  auto* hub = dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT));
  if (MenuControl* menu = hub ? hub->getMenuBar() : nullptr) menu->setGoldTotalSum(goldBefore);
}

void UILuckyForm::createwu(float) { removeFromParent(true); }
