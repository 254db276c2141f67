// Shared set-up of the dress-room tests: the real room scene on the built
// asset tree (layouts, pictures, configuration), entered as the house hub
// would, with a temporary settings file and the recording audio backend.
// Touches go through the event dispatcher, frames through the director.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/DressBoyForm.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/UIManager.h"
#include "Sound/SoundMapping.h"
#include "audio/RecordingAudioEngine.h"
#include "game/shell/ShellTest.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace dress_test {

class DressRoomTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (!std::getenv("LAGOONA_ASSETS")) GTEST_SKIP() << "LAGOONA_ASSETS names the built asset tree";
    SceneManager::instance()->onGameInit();
    runFrames(1);
    player = EntityMgr::instance()->getPlayer();
    ASSERT_NE(player, nullptr);
  }

  // The game started again on a screen of `pixels`, as on another device.
  void restartOnScreen(reef::Size pixels) {
    reef::Director::instance().reset();
    SceneManager::destroyInstance();
    setScreen(pixels);
    SceneManager::instance()->onGameInit();
    runFrames(1);
    player = EntityMgr::instance()->getPlayer();
  }

  // Enters `room` as the hub's door does, and lets the ripple settle.
  void enterRoom(EGameRoom room) {
    player->customerId = 0;
    player->currentRoom = room;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    runFrames(60);
    audio->clearCalls();
    reef::clearErrorLines();
  }

  static GameScene* roomScene() {
    return dynamic_cast<GameScene*>(reef::Director::instance().getRunningScene());
  }
  static DressForm* dressForm() {
    return dynamic_cast<DressForm*>(UIManager::instance()->findForm(WINDOW_DRESS));
  }
  static DressBoyForm* boyForm() {
    return dynamic_cast<DressBoyForm*>(UIManager::instance()->findForm(WINDOW_DRESS_BOY));
  }

  static reef::EventDispatcher& dispatcher() { return reef::Director::instance().getEventDispatcher(); }
  static void press(reef::Vec2 at) { dispatcher().dispatchTouch(reef::TouchPhase::Began, 1, at); }
  static void moveTo(reef::Vec2 at) { dispatcher().dispatchTouch(reef::TouchPhase::Moved, 1, at); }
  static void release(reef::Vec2 at) { dispatcher().dispatchTouch(reef::TouchPhase::Ended, 1, at); }
  static void tap(reef::Vec2 at) {
    press(at);
    release(at);
  }
  // A finger sliding sideways by `dx` in five moves, then lifted.
  static void swipe(reef::Vec2 from, float dx) {
    press(from);
    for (int i = 1; i <= 5; ++i) moveTo(from + reef::Vec2(dx * i / 5, 0));
    release(from + reef::Vec2(dx, 0));
  }
  static reef::Vec2 centreOf(const reef::Node* node) {
    const reef::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
  }

  // The box of a node's content in window points.
  static reef::Rect windowRect(const reef::Node* node) {
    const reef::Size size = node->getContentSize();
    return rectOf(node, {0, 0, size.width, size.height});
  }
  static reef::Rect rectOf(const reef::Node* node, const reef::Rect& local) {
    const reef::Vec2 a = node->convertToWorldSpace(local.origin);
    const reef::Vec2 b = node->convertToWorldSpace({local.maxX(), local.maxY()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  template <typename T = reef::Node>
  static T* find(reef::Node* root, const char* name) {
    return dynamic_cast<T*>(reef::ui::seekNodeByName(root, name));
  }

  size_t soundsPlayed(RES_SOUND_ID id) const {
    const std::string file = SoundMapping::getSoundPath(id);
    const std::vector<std::string> played = filesOf("playEffect");
    return std::count(played.begin(), played.end(), file);
  }

  // The sub-menu ids in the list, top to bottom.
  static std::vector<int> subMenuIds(GameForm* form) {
    std::vector<int> ids;
    reef::ui::ScrollView* list = form->getSubMenuList();
    if (!list) return ids;
    std::vector<reef::Node*> entries = list->getInnerContainer()->getChildren();
    std::sort(entries.begin(), entries.end(),
              [](reef::Node* a, reef::Node* b) { return a->getPositionY() > b->getPositionY(); });
    for (reef::Node* entry : entries) ids.push_back(entry->getTag());
    return ids;
  }

  Player* player = nullptr;
};

}  // namespace dress_test
