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
#include "GUI/Game/CoinCountUp.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/RoomResult.h"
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

constexpr float kCoinScale = 2.0f;
// Seconds the coins lie scattered before showGoldMoveupAction sends them off.
constexpr float kMoveUpDelay = 0.5f;
constexpr float kCoinInterval = 0.1f;
constexpr float kCountHold = 1.0f;
constexpr float kReporterSeconds = 1.0f;
constexpr float kReporterStay = 2.0f;
constexpr int kLightCount = RoomResult::kLightCount;
constexpr int kLightBlinks = 5;

// The room scene, while it is the running one.
GameScene* roomScene() {
  // Gives null while another scene is current, so a button or delayed callback that arrives during
  // a scene change does nothing.
  if (SceneManager::instance()->getCurrentSceneId() != SCENE_GAME) return nullptr;
  return dynamic_cast<GameScene*>(SceneManager::instance()->getCurrentScene());
}

}  // namespace

// The call is virtual: the room's override hides its own widgets and then opens the result panel.
void GameForm::turnToJiesuanForm(reef::Ref*) { TurnToJiesuanFormFuc(); }

void GameForm::FinishWatchVideoBaoXiang(reef::Ref* object) {
  // Only a notification carrying a text object opens the draw; a null object fails the cast as
  // well.
  if (!dynamic_cast<reef::TextObject*>(object)) return;
  finshvideo(0);
}

void GameForm::finshvideo(float) {
  // Both the scene's tag and the form registry are tested, so a draw that is open under either of
  // them blocks a second one.
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  // Checked before a new form exists: its constructor would take the open
  // draw's place in the form registry.
  if (!scene || scene->getChildByTag(kLuckyTag) || UIManager::instance()->findForm(WINDOW_LUCKY)) return;
  auto* lucky = new UILuckyForm();
  // Until autorelease the reference from `new` belongs to this function, so a failed init has to
  // release it here.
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
  // A second call while the panel is up ends here. It would otherwise stack another panel and,
  // through CountGoldforItemUse, earn the room's gold again.
  if (getChildByTag(kResultPanelTag)) return;

  // Turns a member handler into the callback form the panel's buttons take. The callbacks hold the
  // raw `this`, which suits a panel that is a child of this form.
  auto bind = [this](void (GameForm::*handler)(reef::Ref*, TouchType)) {
    return [this, handler](reef::Ref* sender, TouchType type) { (this->*handler)(sender, type); };
  };
  // The positions matter: camera, house, change background, to camera. Swapping two still
  // compiles, since all four have the same type.
  const RoomResult::Buttons buttons = {
      bind(&GameForm::onCameraButtonClicked), bind(&GameForm::onHouseButtonClicked),
      bind(&GameForm::onChangeBgButtonClicked), bind(&GameForm::onToCameraButtonClicked)};
  // The spa is the first room: the photo room is not open yet.
  const bool toCamera = !player() || player()->currentRoom != ROOM_SPA;
  const RoomResult::Panel panel =
      RoomResult::load(this, kResultPanelOrder, kResultPanelTag, buttons, toCamera);
  if (!panel.root) {
    // The gold is still the child's: counted and saved without the show.
    REEF_LOG_ERROR("result panel: %s cannot be loaded; the gold is counted without it",
                   RoomResult::kLayoutFile);
    CountGoldforItemUse();
    return;
  }
  // Stored before the gold is counted, because the count starts the animations that read these
  // widgets.
  cameraButton = panel.cameraButton;
  countPanel = panel.countPanel;
  countLabel = panel.countLabel;
  reporterImage = panel.reporter;
  reporterHome = panel.reporterHome;
  CountGoldforItemUse();
}

// Starts the closing show, in which each step launches the next: with the wish fulfilled, reporter
// in, lights, reporter out, then coins; otherwise the coins at once. goldEarned is set here and
// drives every coin step after it, so it must not change until the last coin has landed.
void GameForm::CountGoldforItemUse() {
  Player* profile = player();
  goldEarned = 0;
  if (!profile) return;
  goldEarned = RoomResult::goldFor(*profile);
  // Saved now, in one write; the counter keeps showing the old total and
  // counts up as the coins arrive.
  const int shown = profile->totalGold;
  // The old total is read before this call raises it. With 120 in hand and 8 earned, 128 is saved
  // while the counter is set back to 120.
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
  // The lights hang on the end of the move, so they start once the reporter stands at
  // reporterHome.
  reporterImage->runAction(reef::Sequence::create(reef::MoveTo::create(kReporterSeconds, reporterHome),
                                                  reef::CallFunc::create([this] { showLightAction(); })));
}

void GameForm::showLightAction() {
  if (!reporterImage) return;
  // The lights are the reporter's children with tags 0 to kLightCount - 1; the tag also sets the
  // rhythm below.
  for (int i = 0; i < kLightCount; ++i) {
    reef::Node* light = reporterImage->getChildByTag(i);
    if (!light) continue;
    light->setVisible(true);
    // Starts from nothing, so an odd light does not show at full size during its delay.
    light->setScale(0);
    // Odd lights wait 0.1 seconds in every round, so neighbours blink out of step. Five rounds
    // take 1.0 seconds for an even light (0.1 up, 0.1 down) and 1.5 for an odd one.
    auto* blink =
        reef::Sequence::create(reef::DelayTime::create((i % 2) * 0.1f), reef::ScaleTo::create(0.1f, 1),
                               reef::DelayTime::create(0), reef::ScaleTo::create(0.1f, 0));
    light->runAction(reef::Repeat::create(blink, kLightBlinks));
  }
  scheduleOnce([this](float dt) { hideReporterAction(dt); }, kReporterStay, "hideReporterAction");
}

void GameForm::hideReporterAction(float) {
  // Checked again because this runs from a timer, seconds after the panel was last seen.
  if (!getChildByTag(kResultPanelTag) || !reporterImage) return;
  // Keeps the x and goes one image height under zero: a reporter 400 high ends at y -400.
  const reef::Vec2 below(reporterHome.x, -reporterImage->getContentSize().height);
  reporterImage->runAction(
      reef::Sequence::create(reef::MoveTo::create(kReporterSeconds, below),
                             reef::CallFunc::create([this] { showGoldCreateAction(); })));
}

// Gives a coin's scatter offset. The sideways part is pushed 50 away from zero, so coins land 51
// to 150 to the right or 50 to 149 to the left, not in the middle. r1 = 0.25 gives e = 50 and dx =
// 100; r1 = 0.75 gives e = -50 and dx = -100. The drop runs from -150 to -249, so r2 = 0.5 gives
// -200.
void GameForm::randomCreateGoldmove(float& dx, float& dy) {
  const double r1 = std::rand() / 2147483648.0;
  const double r2 = std::rand() / 2147483648.0;
  const int e = 100 - static_cast<int>(r1 * 200);
  dx = static_cast<float>(e > 0 ? e + 50 : e - 50);
  dy = static_cast<float>(-150 - static_cast<int>(r2 * 100));
}

void GameForm::showGoldCreateAction() {
  // One coin stands for one gold. The tags count up from kCoinTagBase, and the later steps find
  // the coins by them: 8 gold uses 80000 to 80007.
  CoinCountUp::burst(this, goldEarned,
                     {{m_winWidth * 0.5f, m_winHeight * 0.5f},
                      kCoinScale,
                      true,
                      kCoinOrder,
                      kCoinTagBase,
                      &GameForm::randomCreateGoldmove});
  scheduleOnce([this](float dt) { showGoldMoveupAction(dt); }, kMoveUpDelay, "showGoldMoveupAction");
}

void GameForm::showGoldMoveupAction(float) {
  // The coins are children of this form, so the counter's position has to be converted into the
  // form's own coordinates.
  const reef::Vec2 target = convertToNodeSpace(menuControl ? menuControl->getGoldTarget() : reef::Vec2());
  std::vector<reef::Node*> coins;
  // A coin that is not found still takes its slot as null, which keeps the index equal to the tag
  // offset that showGoldPlusAction uses.
  for (int i = 0; i < goldEarned; ++i) coins.push_back(getChildByTag(kCoinTagBase + i));
  CoinCountUp::fly(coins, kCoinInterval, target, [this](int i) { showGoldPlusAction(i); });
}

void GameForm::playGoldMoveupSound() {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_BKBFEIRU, false);
}

// Takes the saved total back by what has not arrived yet. With 128 saved and 8 earned, coin 0
// shows 121 and coin 7 shows 128. The menu bar is updated before the panel test, so it counts on
// even if the panel is gone.
void GameForm::showGoldPlusAction(int coinIndex) {
  // The gold is saved already: the counter shows it arriving.
  if (menuControl && player()) menuControl->setGoldTotalSum(player()->totalGold - goldEarned + coinIndex + 1);
  if (!getChildByTag(kResultPanelTag)) return;
  // The coin with coinIndex + 1 == goldEarned is the last one; that flag marks the end of the
  // count, after which the +N panel is hidden.
  CoinCountUp::arrive(getChildByTag(kCoinTagBase + coinIndex), countPanel, countLabel, coinIndex + 1,
                      coinIndex + 1 == goldEarned, kCountHold, [this] { hideGoldPlusAction(); });
}

void GameForm::hideGoldPlusAction() {
  if (countPanel) countPanel->setVisible(false);
}

void GameForm::onCameraButtonClicked(reef::Ref*, TouchType type) {
  if (type != TouchType::Ended || !resultButtonsEnabled) return;
  // Locks the camera and house buttons until cameraCallback, so a second tap cannot start another
  // photo or leave the room during the flash.
  resultButtonsEnabled = false;
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_CAMERA, false);
  auto* flash = reef::LayerColor::create({255, 255, 255, 255}, m_winWidth, m_winHeight);
  // Without the flash the callback is called directly; it must run either way, since it is what
  // unlocks the buttons.
  if (!flash) {
    cameraCallback();
    return;
  }
  flash->setPosition(0, 0);
  addChild(flash, kFlashOrder, kFlashTag);
  // The white layer fades for 0.3 seconds and rests for 0.1, so the photo form opens about 0.4
  // seconds after the tap.
  flash->runAction(reef::Sequence::create(reef::FadeOut::create(0.3f), reef::DelayTime::create(0.1f),
                                          reef::CallFunc::create([this] { cameraCallback(); })));
}

void GameForm::cameraCallback() {
  // The flash is removed before the photo form is made, so no layer is left lying over the room.
  removeChildByTag(kFlashTag);
  if (GameScene* scene = roomScene()) {
    if (Form* photo = UIFactory::instance()->showPhotoForm(scene->getBgForm(), scene->getPersonLayer()))
      scene->addChild(photo, kPhotoFormOrder);
  }
  // Reached even when the room scene is gone or no photo form was made, so the buttons do not stay
  // locked.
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
    // Comes last because it leaves the room; nothing after it touches the button or this form.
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
    // Swaps the room inside the running game scene rather than changing scenes, so it needs that
    // scene to be current.
    if (GameScene* scene = roomScene()) scene->ExChangeAndBgAndGameForm(ROOM_PHOTO);
  }
}
