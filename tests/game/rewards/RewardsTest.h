// Shared set-up of the reward tests: the shipped assets and configuration,
// the game started through the logo (which makes the profile) and taken to
// the house hub, a scriptable host, and helpers to tap widgets, count
// notifications and read what a fresh launch would find in the settings file.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "game/platform/BridgeTestSupport.h"
#include "game/shell/ShellTest.h"
#include "input/EventDispatcher.h"
#include "scene/Scene.h"
#include "ui/Helper.h"
#include "ui/Widget.h"

namespace rewards_test {

class RewardsTest : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    reef::SettingsStore::instance().open(settingsFile());
    auto fake = std::make_unique<bridge_test::FakeHost>();
    host = fake.get();
    SupSDK::instance()->setHost(std::move(fake));
    // As the game's launch does: failed videos show their message box.
    SupSDK::instance()->setMessageBoxPresenter([](const std::string& id) { showMessageBoxID(id); });
    SceneManager::instance()->onGameInit();
    runFrames(1);
    goTo(SCENE_SELECT);
    ASSERT_NE(player(), nullptr);
  }

  void TearDown() override {
    reef::NotificationCenter::instance().removeAllObservers(&observer_);
    ShellTest::TearDown();
  }

  static Player* player() { return EntityMgr::instance()->getPlayer(); }
  static reef::Scene* runningScene() { return reef::Director::instance().getRunningScene(); }
  static Form* live(WINDOW_ID id) { return UIManager::instance()->findForm(id); }

  // The switch happens at the end of the frame, as in the game.
  static void goTo(ESceneID id) {
    SceneManager::instance()->onStatusChanged(id);
    runFrames(1);
  }

  // A touch down and up on the middle of the widget, as a finger would.
  static void tap(reef::Node* node) {
    ASSERT_NE(node, nullptr);
    const reef::Vec2 at = node->convertToWorldSpace(
        {node->getContentSize().width * 0.5f, node->getContentSize().height * 0.5f});
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(reef::TouchPhase::Began, 1, at);
    dispatcher.dispatchTouch(reef::TouchPhase::Ended, 1, at);
  }
  static void tap(Form* form, const char* name) { tap(reef::ui::seekNodeByName(form, name)); }

  static void pressBack() {
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchKey(reef::KeyCode::Back, true);
    dispatcher.dispatchKey(reef::KeyCode::Back, false);
    runFrames(1);
  }

  static void wait(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  // Counts the posts of `name` from now on; payload() gives the last text.
  void listen(const std::string& name) {
    reef::NotificationCenter::instance().addObserver(&observer_, name, [this, name](reef::Ref* object) {
      ++posts_[name];
      auto* text = dynamic_cast<reef::TextObject*>(object);
      payloads_[name] = text ? text->value() : "";
    });
  }
  int posts(const std::string& name) const {
    auto found = posts_.find(name);
    return found == posts_.end() ? 0 : found->second;
  }
  std::string payload(const std::string& name) const {
    auto found = payloads_.find(name);
    return found == payloads_.end() ? "" : found->second;
  }

  size_t hostCalls(const std::string& call) const {
    size_t count = 0;
    for (const std::string& made : host->calls) count += made == call;
    return count;
  }

  // What a fresh launch would read from the settings file.
  std::unique_ptr<reef::SettingsStore> storeOnDisk() const {
    auto store = std::make_unique<reef::SettingsStore>();
    store->open(settingsFile());
    return store;
  }
  int goldOnDisk() const { return storeOnDisk()->getInteger(Player::kTotalGoldKey, -1); }
  bool ownedOnDisk(int subMenuId) const {
    return storeOnDisk()->getBool(Player::kSubMenuKeyPrefix + std::to_string(subMenuId), false);
  }

  // The settings file the game plays on.
  virtual std::string settingsFile() const { return temp.file("settings.json"); }

  bridge_test::FakeHost* host = nullptr;

 private:
  reef::Ref observer_;
  std::map<std::string, int> posts_;
  std::map<std::string, std::string> payloads_;
};

}  // namespace rewards_test
