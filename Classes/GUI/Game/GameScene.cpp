/*
 * Builds the room scene from the room's table row and switches it to another room in place. init()
 * calls buildRoom(), which puts background, characters and play form under one grid node and
 * ripples it; ExChangeAndBgAndGameForm() keeps that node and the heroine but replaces background
 * and play form. resetGame() drops the grid node and calls buildRoom() again. The member pointers
 * mirror nodes in the tree, so code that removes a node must also clear or replace its pointer.
 * m_eRoom and the profile's currentRoom have to change together, because later steps read one or
 * the other.
 */
#include "GUI/Game/GameScene.h"

#include <rapidjson/document.h>

#include <optional>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/BgForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/LiZiForm.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "SceneMakers.h"
#include "SceneManager.h"
#include "SelectScene.h"
#include "Sound/SoundManage.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "render/NodeGrid.h"
#include "render/Ripple3D.h"
#include "render/TextureCache.h"
#include "scene/Director.h"

namespace {

constexpr const char* kRippleKey = "GameScene.rippleCut";
constexpr float kButtonDelay = 0.5f;

void playSound(RES_SOUND_ID id) { SoundManage::instance()->playSound(id, false); }

// kNone matches neither test, so a room without a sibling leaves the menu as it is. The menu must
// not be null; the caller checks it.
void showSwitchButton(MenuControl* menu, RoomSwitchButton button, bool visible) {
  if (button == RoomSwitchButton::kToDress) menu->setToDressBtnVisible(visible);
  if (button == RoomSwitchButton::kToMakeup) menu->setToMakeupBtnVisible(visible);
}

// Removes a form and frees its window id at once: a form made earlier in the
// same frame lives on in the frame's autorelease pool, and its successor must
// not be refused.
void dropForm(Form* form) {
  if (!form) return;
  // The id is read first because removal may destroy the form. Afterwards the pointer is only
  // compared, never followed, and the id is released only if it still belongs to this form, so
  // another form registered under it is left alone.
  const WINDOW_ID id = form->getWindowId();
  form->removeFromParent(true);
  if (UIManager::instance()->findForm(id) == form) UIManager::instance()->releaseForm(id);
}

// Gives -1 for a missing field as well as for one that is not an integer, so callers cannot tell
// these from a stored -1.
int intField(const rapidjson::Value& record, const char* key) {
  const auto it = record.FindMember(key);
  return it != record.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : -1;
}

// Each painting board's own picture in the room: a board draws its file's
// own texture, never a page, so no layout's pictures bring it. Read quietly:
// a broken file is the room's own load to report, once.
void addBoardPictures(EGameRoom room, std::vector<std::string>& pictures) {
  const std::optional<std::string> text =
      reef::FileUtils::instance().readText(ConfigDataCenter::kMonsterFile);
  if (!text) return;
  rapidjson::Document monsters;
  monsters.Parse(text->c_str(), text->size());
  if (monsters.HasParseError() || !monsters.IsArray()) return;
  // The object test must come first, since the field lookups need an object. A record without
  // GraphicsBoardMode reads as -1 and is skipped like any other that is not a board.
  for (const rapidjson::Value& record : monsters.GetArray()) {
    if (!record.IsObject() || intField(record, "SceneID") != room ||
        intField(record, "GraphicsBoardMode") < 0)
      continue;
    const auto picture = record.FindMember("DefaultPic");
    if (picture == record.MemberEnd() || !picture->value.IsString()) continue;
    const std::string name = picture->value.GetString();
    // "NA" in the data counts as no picture, just like an empty name.
    if (!name.empty() && name != "NA") pictures.push_back(name);
  }
}

}  // namespace

// Gathers layout and atlas files first, then asks the texture cache which pictures each of them
// names. It needs no scene, only the room, and the result may hold the same picture more than
// once.
std::vector<std::string> GameScene::pictureFiles(EGameRoom room) {
  std::vector<std::string> pictures;
  // Every room's background: the layout loads them all before the room drops the others'.
  std::vector<const char*> files = {BgForm::kLayoutFile,
                                    BgForm::kBeamAtlas,
                                    BgForm::kBubbles,
                                    PersonLayer::kLayoutFile,
                                    "res/makeup/toufa.atlas",
                                    "res/common/yu.atlas",
                                    "res/person/yuwei/yuwei01.atlas",
                                    MenuControl::kLayoutFile,
                                    MenuControl::kBoxAtlas,
                                    MenuControl::kBoxGlow,
                                    MenuControl::kBoxStars};
  // A room without a table row still gets the shared files above.
  if (const RoomEntry* row = roomEntry(room)) {
    files.push_back(row->layoutFile);
    files.insert(files.end(), row->preload.begin(), row->preload.end());
    if (row->showsBoy) files.push_back(PersonboyLayer::kLayoutFile);
  }
  // The brush her hair is combed with, which the heroine loads in every room.
  const Player* profile = player();
  // This string has to live until the loop below is done, because the file list keeps only a
  // pointer to its characters.
  const std::string brush = profile ? profile->getFilePath(PersonLayer::kBrushAnimationRecord) : "";
  if (!brush.empty()) files.push_back(brush.c_str());
  for (const char* file : files) {
    for (std::string& picture : reef::TextureCache::picturesNamedIn(file))
      pictures.push_back(std::move(picture));
  }
  addBoardPictures(room, pictures);
  return pictures;
}

GameScene* GameScene::create() {
  auto* scene = new GameScene();
  return reef::autoreleasedIfInitialized(scene, scene->init());
}

GameScene::~GameScene() {
  // At process end the profile and the scene manager may have gone first.
  Player* profile = player();
  if (profile && profile->getMonsterList()) profile->getMonsterList()->releaseMonsterList();
  if (SceneManager::hasInstance()) SceneManager::instance()->removeUnusedTextures();
}

// Succeeds even when buildRoom() finds no table row, so an unknown room gives an empty scene
// rather than none.
bool GameScene::init() {
  if (!reef::Scene::init()) return false;
  buildRoom();
  return true;
}

// Used both for a new scene and by resetGame(), so it expects the member pointers to the grid
// node's children to be null or about to be overwritten. Background, characters or play form may
// each fail to build; the steps after them check for null and go on.
void GameScene::buildRoom() {
  Player* profile = player();
  const int current = profile ? profile->currentRoom : ROOM_SPA;
  const RoomEntry* row = roomEntry(current);
  // A room the table does not know has nothing to show; the scene stays empty (logged).
  if (!row) return;
  const EGameRoom room = row->room;
  const EGameRole role = profile ? static_cast<EGameRole>(profile->customerId) : ROLE_NONE;
  m_eRoom = room;

  // The grid node comes first: startRipple(), createGameForm() and ensureBoyLayer() use it without
  // a null check.
  m_pGridNode = reef::NodeGrid::create();
  addChild(m_pGridNode, kGridOrder);

  // Tool states and the monster list are reset before the room's forms are made, so that the forms
  // start from an unused set of tools.
  if (profile) {
    for (int type = 0; type < kItemTypeCount; ++type) profile->setItemUse(type, ITEM_USE_NONE);
    if (MonsterList* monsters = profile->getMonsterList()) monsters->initMonsterList();
    profile->initUseArr();
  }

  m_pBgForm = static_cast<BgForm*>(UIFactory::instance()->showBackgroundForm(room));
  m_pPersonLayer = dynamic_cast<PersonLayer*>(UIFactory::instance()->showPersonForm(role));
  if (m_pBgForm) m_pGridNode->addChild(m_pBgForm, kBackgroundOrder);
  if (m_pPersonLayer) m_pGridNode->addChild(m_pPersonLayer, kPersonOrder);
  startRipple();

  m_pGameForm = createGameForm(*row);
  // Both must exist before frameCharacters(), which places the boy and shows or hides the props;
  // on a missing layer it would do nothing.
  if (row->showsBoy) {
    ensureLiZiForm();
    ensureBoyLayer();
  }
  frameCharacters(*row, false);
  refreshPageDots(*row);
  playSound(row->enterSound);
  if (row->heroineIdle) setHeroineIdle(true);
  if (row->creatures) setCreatures(true);
  if (row->studio) {
    if (profile) profile->boyHidden = false;
    // Does nothing on a first entry, when no backdrop has been chosen. After resetGame() the
    // choice is still there and is shown again on the new background.
    restorePhotoBackdrop();
  }
  if (!m_pGameForm) ensureFallbackMenu();

  // The sub-menu stays shut during the ripple; AfterWaveActionToDo() opens it if the row asks for
  // that.
  if (m_pGameForm) m_pGameForm->setSubMenuStatus(false);
  if (row->showsBoy && m_pPersonBoyLayer) m_pPersonBoyLayer->addMonstersToPerson(room);
  if (row->showsHeroine && m_pPersonLayer) m_pPersonLayer->addMonstersToPerson(room);
  keepBackKeyAnswered();
  SupSDK::instance()->HideNativeAd();
}

void GameScene::frameCharacters(const RoomEntry& row, bool walk) {
  // She is only hidden here, never shown; for the studio, ExChangeAndBgAndGameForm() makes her
  // visible before it calls this.
  if (m_pPersonLayer && !row.showsHeroine) m_pPersonLayer->setVisible(false);
  // In a room with the boy, the props follow the heroine: hidden where he is alone, shown where
  // both appear.
  if (row.showsBoy) setPropsVisible(row.showsHeroine);
  if (row.showsBoy) placeBoy(row.boy.pos, row.boy.scale, walk);
  if (row.showsHeroine) placeHeroine(row.heroine.pos, row.heroine.scale, walk);
}

void GameScene::refreshPageDots(const RoomEntry& row) {
  if (!m_pGameForm) return;
  // Rows with any other pageDots value refresh nothing.
  if (row.pageDots == RoomPageDots::kHeroine) m_pGameForm->refreshPaopaoStatus();
  if (row.pageDots == RoomPageDots::kBoy) m_pGameForm->rrefreshStarStatusFuncBoy();
}

void GameScene::startRipple() {
  const reef::Size window = reef::Director::instance().getWinSize();
  // The wave starts from the middle of the window, for example at (640, 360) in a window of 1280
  // by 720. It is made for 1.0 s, but the scheduled cut ends it after 0.5 s.
  reef::Ripple3D* ripple = reef::Ripple3D::create(
      kRippleDuration, {static_cast<float>(kRippleGrid), static_cast<float>(kRippleGrid)},
      {window.width * 0.5f, window.height * 0.5f}, kRippleRadius, kRippleWaves, kRippleAmplitude);
  // The cut is scheduled even if no ripple could be made, because it also opens the sub-menu.
  if (ripple) m_pGridNode->runRipple(ripple);
  // A newer ripple replaces the pending cut.
  scheduleOnce([this](float) { AfterWaveActionToDo(); }, kRippleCut, kRippleKey);
}

void GameScene::preloadTheHub() { SceneManager::instance()->preloadPictures(SelectScene::pictureFiles()); }

void GameScene::AfterWaveActionToDo() {
  if (m_pGridNode) {
    m_pGridNode->stopAllActions();
    m_pGridNode->stopRipple();
    m_pGridNode->setGrid(nullptr);
  }
  // The row is looked up when the cut fires, so if the room was switched in the meantime, the new
  // room decides about the sub-menu.
  const RoomEntry* row = roomEntry(m_eRoom);
  if (m_pGameForm && row && row->subMenuAfterRipple) m_pGameForm->setSubMenuStatus(true);
}

// The caller stores the returned form in m_pGameForm; until then getMenuControl() does not see it.
GameForm* GameScene::createGameForm(const RoomEntry& row) {
  auto* gameForm = dynamic_cast<GameForm*>(row.showForm());
  // A form that cannot build has logged why; the room shows without its tools.
  if (!gameForm) return nullptr;
  gameForm->setTag(row.formTag);
  m_pGridNode->addChild(gameForm, kGameFormOrder);
  if (m_pFallbackMenu) {
    m_pFallbackMenu->removeFromParent(true);
    m_pFallbackMenu = nullptr;
  }
  return gameForm;
}

void GameScene::ensureFallbackMenu() {
  if (m_pFallbackMenu || !m_pGridNode) return;
  m_pFallbackMenu = MenuControl::create();
  if (!m_pFallbackMenu) return;
  m_pFallbackMenu->setLeftBtnVisible(false);
  m_pFallbackMenu->setRightBtnVisible(false);
  m_pGridNode->addChild(m_pFallbackMenu, kGameFormOrder);
}

MenuControl* GameScene::getMenuControl() const {
  return m_pGameForm ? m_pGameForm->getMenuControl() : m_pFallbackMenu;
}

void GameScene::restorePhotoBackdrop() {
  // The backdrop is set through the play form, so this has to run after createGameForm().
  if (m_photoBackdrop && m_pGameForm) m_pGameForm->RefreshBackgroundImage(m_photoBackdrop);
}

void GameScene::removeGameForm() {
  if (!m_pGameForm) return;
  m_pGameForm->setVisible(false);
  // Nothing else holds it: it goes now, with its observers and its window id.
  dropForm(m_pGameForm);
  m_pGameForm = nullptr;
}

void GameScene::replaceBackground(EGameRoom room) {
  // The old background goes first so that its window id is free for the new one. If none can be
  // made, m_pBgForm stays null and ExChangeAndBgAndGameForm() refuses further switches.
  dropForm(m_pBgForm);
  m_pBgForm = static_cast<BgForm*>(UIFactory::instance()->showBackgroundForm(room));
  if (!m_pBgForm) return;
  m_pGridNode->addChild(m_pBgForm, kBackgroundOrder);
  m_pBgForm->setVisible(true);
}

void GameScene::ensureLiZiForm() {
  // The prop layer hangs on the scene, not on the grid node, so it outlives resetGame(). This test
  // then finds it and keeps both the layer and m_pLiZiForm.
  if (getChildByTag(kLiZiFormTag)) return;
  m_pLiZiForm = static_cast<LiZiForm*>(UIFactory::instance()->showLiziForm());
  if (!m_pLiZiForm) return;
  m_pLiZiForm->setTag(kLiZiFormTag);
  m_pLiZiForm->setVisible(true);
  addChild(m_pLiZiForm, kLiZiOrder);
}

void GameScene::ensureBoyLayer() {
  // The boy is looked for under the grid node, so after resetGame() has replaced that node he is
  // made afresh.
  if (m_pGridNode->getChildByTag(kBoyLayerTag)) return;
  Player* profile = player();
  m_pPersonBoyLayer = dynamic_cast<PersonboyLayer*>(UIFactory::instance()->showPersonBoyForm(
      profile ? static_cast<EGameRole>(profile->customerId) : ROLE_NONE));
  if (!m_pPersonBoyLayer) return;
  m_pPersonBoyLayer->setTag(kBoyLayerTag);
  m_pGridNode->addChild(m_pPersonBoyLayer, kBoyLayerOrder);
}

void GameScene::placeHeroine(reef::Vec2 designPos, float scale, bool walk) {
  if (!m_pPersonLayer) return;
  walk ? m_pPersonLayer->MoveToPersonPosition(designPos, scale)
       : m_pPersonLayer->setPersonPosition(designPos, scale);
}

void GameScene::placeBoy(reef::Vec2 designPos, float scale, bool walk) {
  if (!m_pPersonBoyLayer) return;
  walk ? m_pPersonBoyLayer->MoveToPersonPosition(designPos, scale)
       : m_pPersonBoyLayer->setPersonPosition(designPos, scale);
}

void GameScene::setHeroineIdle(bool on) {
  if (m_pPersonLayer) m_pPersonLayer->PlayPersonAniAndBlink(on);
}

void GameScene::setCreatures(bool on) {
  if (!m_pPersonLayer) return;
  on ? m_pPersonLayer->showFishAnimation() : m_pPersonLayer->hideFishAnimation();
}

void GameScene::setPropsVisible(bool visible) {
  // Props may sit under the heroine's node or in the prop layer, so both are searched for tags 201
  // to 204. Missing tags are passed over.
  for (reef::Node* holder :
       {m_pPersonLayer ? m_pPersonLayer->getnode() : nullptr, static_cast<reef::Node*>(m_pLiZiForm)}) {
    if (!holder) continue;
    for (int tag = kFirstPropTag; tag <= kLastPropTag; ++tag) {
      if (reef::Node* prop = holder->getChildByTag(tag)) prop->setVisible(visible);
    }
  }
}

// Swaps background and play form while the grid node and the characters stay. The order matters:
// the new room is recorded and the old form dropped before the new form is made, and characters
// are framed before the back key is assigned.
void GameScene::ExChangeAndBgAndGameForm(EGameRoom room) {
  // Only a built scene switches (without a room form in this build, its stand-in menu counts).
  if (!m_pBgForm || (!m_pGameForm && !m_pFallbackMenu)) return;
  const RoomEntry* row = roomEntry(room);
  if (!row) return;
  REEF_LOG_DEBUG("GameScene::ExChangeAndBgAndGameForm === %d", room);
  replaceBackground(room);
  ensureLiZiForm();
  Player* profile = player();
  // Both copies of the room are set: resetGame() rebuilds from currentRoom, while
  // AfterWaveActionToDo() looks up m_eRoom.
  if (profile) profile->currentRoom = room;
  m_eRoom = room;
  removeGameForm();

  m_pGameForm = createGameForm(*row);
  if (!m_pGameForm) ensureFallbackMenu();
  if (row->showsBoy) {
    ensureBoyLayer();
    if (m_pPersonBoyLayer) m_pPersonBoyLayer->setVisible(true);
  }
  if (row->studio) {
    // The studio shows the characters as they are dressed.
    if (profile) profile->boyHidden = false;
    if (m_pPersonLayer) m_pPersonLayer->setVisible(true);
  } else {
    // Only one layer receives the room's monsters here: the heroine's if she is shown, otherwise
    // the boy's.
    if (row->showsHeroine && m_pPersonLayer) m_pPersonLayer->addMonstersToPerson(room);
    if (!row->showsHeroine && m_pPersonBoyLayer) m_pPersonBoyLayer->addMonstersToPerson(room);
    if (MenuControl* menu = getMenuControl()) {
      // Hidden for now; showSwitchButtonLater() below brings the same button back after the delay.
      showSwitchButton(menu, row->switchButton, false);
      menu->setGoldTotalSum(profile ? profile->totalGold : 0);
    }
  }
  // Her idle motion and the creatures stop before she walks, and start again below only if the row
  // wants them.
  if (row->showsHeroine) {
    setHeroineIdle(false);
    setCreatures(false);
  }
  frameCharacters(*row, true);
  // Only the studio ripples on a switch. Its sub-menu is shut first, since the ripple's cut may
  // open it.
  if (row->studio) {
    if (m_pGameForm) m_pGameForm->setSubMenuStatus(false);
    startRipple();
  } else {
    showSwitchButtonLater(row->switchButton);
    playSound(row->enterSound);
  }
  refreshPageDots(*row);
  if (row->heroineIdle) setHeroineIdle(true);
  if (row->creatures) setCreatures(true);
  if (row->studio) restorePhotoBackdrop();
  if (m_pGameForm) m_pGameForm->setVisible(true);
  keepBackKeyAnswered();
}

void GameScene::keepBackKeyAnswered() {
  // Depends on her visibility, so it must run after frameCharacters(); otherwise the key could
  // stay with a layer that has just been hidden.
  if (m_pBgForm) m_pBgForm->setKeyboardEnabled(!m_pPersonLayer || !m_pPersonLayer->isVisible());
}

void GameScene::showSwitchButtonLater(RoomSwitchButton button) {
  if (button == RoomSwitchButton::kNone) return;
  // The heroine layer carries the delay when there is one, otherwise the scene does.
  reef::Node* runner = m_pPersonLayer ? static_cast<reef::Node*>(m_pPersonLayer) : this;
  runner->runAction(reef::Sequence::create(
      reef::DelayTime::create(kButtonDelay), reef::CallFunc::create([this, button] {
        // The menu bar is looked up when the delay ends, not captured, so a play form replaced
        // meanwhile gets the button. With kNone already excluded, anything but kToDress means
        // kToMakeup.
        button == RoomSwitchButton::kToDress ? setToDressBtnVisible() : setToMakeupBtnVisible();
      })));
}

void GameScene::resetGame() {
  // The whole room goes with its grid node: the room forms, the heroine, the
  // boy and the background. Only the prop layer stays.
  removeGameForm();
  // Each form is dropped singly before the grid node, so that its window id is free when
  // buildRoom() asks for the same form again.
  for (Form* form : {static_cast<Form*>(m_pBgForm), static_cast<Form*>(m_pPersonLayer),
                     static_cast<Form*>(m_pPersonBoyLayer)}) {
    dropForm(form);
  }
  if (m_pGridNode) m_pGridNode->removeFromParent(true);
  m_pGridNode = nullptr;
  m_pBgForm = nullptr;
  m_pPersonLayer = nullptr;
  m_pPersonBoyLayer = nullptr;
  m_pFallbackMenu = nullptr;
  if (Player* profile = player()) {
    // The old list is released before buildRoom() initialises it again.
    if (MonsterList* monsters = profile->getMonsterList()) monsters->releaseMonsterList();
  }
  // currentRoom has not changed, so the same room comes back, and m_photoBackdrop keeps the chosen
  // backdrop.
  buildRoom();
}

void GameScene::setToDressBtnVisible() {
  if (MenuControl* menu = getMenuControl()) menu->setToDressBtnVisible(true);
}

void GameScene::setToMakeupBtnVisible() {
  if (MenuControl* menu = getMenuControl()) menu->setToMakeupBtnVisible(true);
}

reef::Scene* scene_makers::makeRoomScene() { return GameScene::create(); }
