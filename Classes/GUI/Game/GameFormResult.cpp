// The room's end: the result panel over the room, the gold count and the
// coins that fly into the menu bar's gold counter; the panel's buttons; and
// the lucky draw after a treasure-chest video.
//
// The gold of the room is saved in one write the moment it is counted; the
// coins and the +N counter only show it arriving, one coin at a time, and the
// menu bar's counter (display only) counts up with them. A child who leaves
// or closes the app while coins fly keeps all of it.
#include <cstdlib>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/UILuckyForm.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Repeat.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "base/ValueObjects.h"
#include "render/LayerColor.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/TextAtlas.h"

namespace {

using TouchType = reef::ui::Widget::TouchEventType;

constexpr const char* kResultLayout = "jiesuan.csb";
constexpr const char* kCoinImage = "res/common/common_button_gold.png";
constexpr float kCoinScale = 2.0f;
constexpr float kMoveUpDelay = 0.5f;
constexpr float kCoinInterval = 0.1f;
constexpr float kReporterSeconds = 1.0f;
constexpr float kReporterStay = 2.0f;
constexpr int kLightCount = 4;
constexpr int kLightBlinks = 5;

// The room scene, while it is the running one.
GameScene* roomScene() {
  if (SceneManager::instance()->getCurrentSceneId() != SCENE_GAME) return nullptr;
  return dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene());
}

}  // namespace

void GameForm::turnToJiesuanForm(reef::Ref*) { TurnToJiesuanFormFuc(); }

void GameForm::FinishWatchVideoBaoXiang(reef::Ref* object) {
  if (!dynamic_cast<reef::TextObject*>(object)) return;
  finshvideo(0);
}

void GameForm::finshvideo(float) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  // Checked before a new form exists: its constructor would take the open
  // draw's place in the form registry.
  if (!scene || scene->getChildByTag(kLuckyTag) || UIManager::instance()->findForm(WINDOW_LUCKY)) return;
  auto* lucky = new UILuckyForm();
  if (!lucky->init()) {
    lucky->release();
    return;
  }
  lucky->autorelease();
  scene->addChild(lucky, kLuckyOrder, kLuckyTag);
}

void GameForm::ShowJiesuanForm() {
  SupSDK::instance()->hideBannerAD();
  SceneManager::instance()->removeUnusedTextures();
  GameScene::preloadTheHub();
  if (menuControl) menuControl->hiddenbox();
  SupSDK::instance()->HideNativeAd();
  if (getChildByTag(kResultPanelTag)) return;

  reef::Node* panel = reef::ui::LayoutLoader::createNode(kResultLayout);
  if (!panel) {
    // The gold is still the child's: counted and saved without the show.
    REEF_LOG_ERROR("result panel: %s cannot be loaded; the gold is counted without it", kResultLayout);
    CountGoldforItemUse();
    return;
  }
  addChild(panel, kResultPanelOrder, kResultPanelTag);
  FormLayout::stretchToScreen(sup::SupWidget::find(panel, "Panel_geceng", kResultLayout));
  for (const char* name : {"Image_banner", "Panel_count", "Image_reporter"}) {
    FormLayout::placeScaled(reef::ui::seekNodeByName(panel, name));
  }

  struct ButtonSetUp {
    const char* name;
    void (GameForm::*handler)(reef::Ref*, TouchType);
  };
  const ButtonSetUp buttons[] = {{"Button_camera", &GameForm::onCameraButtonClicked},
                                 {"Button_house", &GameForm::onHouseButtonClicked},
                                 {"Button_changebg", &GameForm::onChangeBgButtonClicked},
                                 {"Button_tocamera", &GameForm::onToCameraButtonClicked}};
  for (const ButtonSetUp& setUp : buttons) {
    reef::ui::Widget* button = sup::SupWidget::find(panel, setUp.name, kResultLayout);
    if (!button) continue;
    auto handler = setUp.handler;
    button->addTouchEventListener(
        [this, handler](reef::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
    FormLayout::placeScaled(button);
  }
  cameraButton = dynamic_cast<reef::ui::Button*>(reef::ui::seekWidgetByName(panel, "Button_camera"));
  if (reef::ui::Widget* toCamera = reef::ui::seekWidgetByName(panel, "Button_tocamera")) {
    sup::SupActions::PulseNode(toCamera, 1.1f, 0.9f, 1.5f, true, true);
    if (player() && player()->currentRoom == ROOM_SPA) toCamera->setVisible(false);
  }

  countPanel = dynamic_cast<reef::ui::Layout*>(sup::SupWidget::find(panel, "Panel_count", kResultLayout));
  if (countPanel) {
    countPanel->setVisible(false);
    countLabel = dynamic_cast<reef::ui::TextAtlas*>(
        sup::SupWidget::find(countPanel, "AtlasLabel_count", kResultLayout));
  }
  reporterImage =
      dynamic_cast<reef::ui::ImageView*>(sup::SupWidget::find(panel, "Image_reporter", kResultLayout));
  if (reporterImage) {
    FormLayout::stretchToScreen(reporterImage);
    reporterHome = reporterImage->getPosition();
    reporterImage->setVisible(false);
    reporterImage->setPosition(reporterHome.x, -reporterImage->getContentSize().height);
    for (int i = 0; i < kLightCount; ++i) {
      if (reef::Node* light = reef::ui::seekNodeByName(reporterImage, "Image_" + std::to_string(i + 1))) {
        light->setTag(i);
        light->setVisible(false);
      }
    }
  }
  CountGoldforItemUse();
}

void GameForm::CountGoldforItemUse() {
  Player* profile = player();
  goldEarned = 0;
  if (!profile) return;
  const ItemList* items = profile->getItemList();
  for (int type = 0; type < kItemTypeCount; ++type) {
    const EItemUseType use = profile->getItemUse(type);
    const Item* record = items ? items->getItemByID(type) : nullptr;
    if (record && use == ITEM_USE_DONE) goldEarned += record->coinCompleted;
    if (record && use == ITEM_USE_PART) goldEarned += record->coinUsed;
    profile->setItemUse(type, ITEM_USE_NONE);
  }
  if (profile->missionItemApplied) goldEarned = static_cast<int>(goldEarned * 2.0);
  // Saved now, in one write; the counter keeps showing the old total and
  // counts up as the coins arrive.
  const int shown = profile->totalGold;
  profile->earnGold(goldEarned);
  if (menuControl) menuControl->setGoldTotalSum(shown);
  if (!getChildByTag(kResultPanelTag)) return;
  if (profile->missionItemApplied) {
    showReporterAction();
  } else {
    showGoldCreateAction();
  }
}

void GameForm::showReporterAction() {
  if (!getChildByTag(kResultPanelTag) || !reporterImage) return;
  reporterImage->setVisible(true);
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_JIZHE, false);
  reporterImage->runAction(reef::Sequence::create(reef::MoveTo::create(kReporterSeconds, reporterHome),
                                                  reef::CallFunc::create([this] { showLightAction(); })));
}

void GameForm::showLightAction() {
  if (!reporterImage) return;
  for (int i = 0; i < kLightCount; ++i) {
    reef::Node* light = reporterImage->getChildByTag(i);
    if (!light) continue;
    light->setVisible(true);
    light->setScale(0);
    auto* blink =
        reef::Sequence::create(reef::DelayTime::create((i % 2) * 0.1f), reef::ScaleTo::create(0.1f, 1),
                               reef::DelayTime::create(0), reef::ScaleTo::create(0.1f, 0));
    light->runAction(reef::Repeat::create(blink, kLightBlinks));
  }
  scheduleOnce([this](float dt) { hideReporterAction(dt); }, kReporterStay, "hideReporterAction");
}

void GameForm::hideReporterAction(float) {
  if (!getChildByTag(kResultPanelTag) || !reporterImage) return;
  const reef::Vec2 below(reporterHome.x, -reporterImage->getContentSize().height);
  reporterImage->runAction(
      reef::Sequence::create(reef::MoveTo::create(kReporterSeconds, below),
                             reef::CallFunc::create([this] { showGoldCreateAction(); })));
}

void GameForm::randomCreateGoldmove(float& dx, float& dy) {
  const double r1 = std::rand() / 2147483648.0;
  const double r2 = std::rand() / 2147483648.0;
  const int e = 100 - static_cast<int>(r1 * 200);
  dx = static_cast<float>(e > 0 ? e + 50 : e - 50);
  dy = static_cast<float>(-150 - static_cast<int>(r2 * 100));
}

void GameForm::showGoldCreateAction() {
  if (goldEarned > 0) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BKBCHUXIAN, false);
    for (int i = 0; i < goldEarned; ++i) {
      auto* coin = reef::ui::ImageView::create(kCoinImage);
      if (!coin) continue;
      coin->setScale(kCoinScale);
      coin->setPosition(m_winWidth * 0.5f, m_winHeight * 0.5f);
      coin->setOpacity(0);
      addChild(coin, kCoinOrder, kCoinTagBase + i);
      float dx = 0, dy = 0;
      randomCreateGoldmove(dx, dy);
      coin->runAction(reef::Sequence::create(
          reef::Spawn::create(reef::FadeIn::create(0.1f), reef::MoveBy::create(0.1f, {dx, dy})),
          reef::MoveBy::create(0.05f, {0, 20})));
    }
  }
  scheduleOnce([this](float dt) { showGoldMoveupAction(dt); }, kMoveUpDelay, "showGoldMoveupAction");
}

void GameForm::showGoldMoveupAction(float) {
  const reef::Vec2 target = convertToNodeSpace(menuControl ? menuControl->getGoldTarget() : reef::Vec2());
  for (int i = 0; i < goldEarned; ++i) {
    reef::Node* coin = getChildByTag(kCoinTagBase + i);
    if (!coin) continue;
    coin->runAction(reef::Sequence::create(
        reef::DelayTime::create(kCoinInterval * i), reef::CallFunc::create([this] { playGoldMoveupSound(); }),
        reef::MoveBy::create(0.1f, {0, -10}),
        reef::Spawn::create(reef::MoveTo::create(0.15f, target), reef::ScaleTo::create(0.15f, 1.0f)),
        reef::CallFunc::create([this, i] { showGoldPlusAction(i); })));
  }
}

void GameForm::playGoldMoveupSound() {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BKBFEIRU, false);
}

void GameForm::showGoldPlusAction(int coinIndex) {
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 1");
  // The gold is saved already: the counter shows it arriving.
  if (menuControl && player()) menuControl->setGoldTotalSum(player()->totalGold - goldEarned + coinIndex + 1);
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 2");
  if (!getChildByTag(kResultPanelTag) || !countPanel) return;
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 3");
  countPanel->setVisible(true);
  if (countLabel) countLabel->setString(std::to_string(coinIndex + 1));
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 4");
  removeChildByTag(kCoinTagBase + coinIndex);
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 5");
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BKBZENGJIA, false);
  std::vector<reef::FiniteTimeAction*> pulse = {reef::ScaleTo::create(0.02f, 0.8f),
                                                reef::ScaleTo::create(0.02f, 1.5f),
                                                reef::ScaleTo::create(0.02f, 1.0f)};
  if (coinIndex + 1 == goldEarned) {
    pulse.push_back(reef::DelayTime::create(1.0f));
    pulse.push_back(reef::CallFunc::create([this] { hideGoldPlusAction(); }));
  }
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 6");
  countPanel->runAction(reef::Sequence::create(pulse));
  REEF_LOG_DEBUG("GameForm::showGoldPlusAction 7");
}

void GameForm::hideGoldPlusAction() {
  if (countPanel) countPanel->setVisible(false);
}

void GameForm::onCameraButtonClicked(reef::Ref*, TouchType type) {
  if (type != TouchType::Ended || !resultButtonsEnabled) return;
  resultButtonsEnabled = false;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CAMERA, false);
  auto* flash = reef::LayerColor::create({255, 255, 255, 255}, m_winWidth, m_winHeight);
  if (!flash) {
    cameraCallback();
    return;
  }
  flash->setPosition(0, 0);
  addChild(flash, kFlashOrder, kFlashTag);
  flash->runAction(reef::Sequence::create(reef::FadeOut::create(0.3f), reef::DelayTime::create(0.1f),
                                          reef::CallFunc::create([this] { cameraCallback(); })));
}

void GameForm::cameraCallback() {
  removeChildByTag(kFlashTag);
  if (GameScene* scene = roomScene()) {
    if (Form* photo = UIFactory::instance()->showPhotoForm(scene->getBgForm(), scene->getPersonLayer()))
      scene->addChild(photo, kPhotoFormOrder);
  }
  resultButtonsEnabled = true;
}

void GameForm::onHouseButtonClicked(reef::Ref* sender, TouchType type) {
  if (!resultButtonsEnabled) return;
  auto* button = static_cast<reef::Node*>(sender);
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
    sup::SupActions::ButtonAction(button);
  } else if (type == TouchType::Ended) {
    button->setScale(1.0f);
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
  }
}

void GameForm::onChangeBgButtonClicked(reef::Ref* sender, TouchType type) {
  auto* button = static_cast<reef::Node*>(sender);
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
    sup::SupActions::ButtonAction(button);
  } else if (type == TouchType::Ended) {
    button->setScale(1.0f);
  }
}

void GameForm::onToCameraButtonClicked(reef::Ref*, TouchType type) {
  if (type == TouchType::Began) {
    SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
  } else if (type == TouchType::Ended) {
    if (GameScene* scene = roomScene()) scene->ExChangeAndBgAndGameForm(ROOM_PHOTO);
  }
}
