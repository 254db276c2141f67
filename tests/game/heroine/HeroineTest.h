// Shared set-up of the heroine and boy tests: the headless GL context, the
// built asset tree (shipped layouts, skeletons, pictures and configuration)
// found through "res" as the game finds it, a temporary settings file, the
// recording audio backend, the player profile and a running scene. Frames
// are stepped by hand through the director.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/SaveManage.h"
#include "GUI/Form.h"
#include "GUI/FormTable.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/Monster/MonsterFactory.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/UIFactory.h"
#include "Sound/SoundManage.h"
#include "Support/SupLayout.h"
#include "audio/AudioEngine.h"
#include "audio/RecordingAudioEngine.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "engine/base/TempFolder.h"
#include "engine/render/GLTestFixture.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace heroine_testing {

using reef::Vec2;

// A room's play form with the tools a test gives it.
class FakePlayForm : public GameForm {
 public:
  explicit FakePlayForm(WINDOW_ID id) : GameForm(id) {}
  static FakePlayForm* create(WINDOW_ID id) {
    auto* form = new FakePlayForm(id);
    form->init();
    form->autorelease();
    return form;
  }
  // A real tool of that type on this form.
  ItemBase* addTool(EGameItemType type) {
    auto* image = reef::ui::ImageView::create("res/spa/spa_daoju_linyu.png");
    addChild(image);
    ItemBase* tool = ItemFactory::instance()->Create(type, image, nullptr);
    if (tool) {
      addChild(tool);
      itemTable[type] = tool;
    }
    return tool;
  }
};

class HeroineTest : public reef::testing::GLTestFixture {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  void SetUp() override {
    GLTestFixture::SetUp();
    const char* assets = std::getenv("LAGOONA_ASSETS");
    if (!assets) GTEST_SKIP() << "LAGOONA_ASSETS names the built asset tree";
    reef::FileUtils& files = reef::FileUtils::instance();
    savedRoot_ = files.resourceRoot();
    savedSearchPaths_ = files.searchPaths();
    files.setResourceRoot(assets);
    files.setSearchPaths({"res"});
    JsonReader::instance()->purgeAll();
    reef::SettingsStore::instance().open(temp.file("settings.json"));
    auto recording = std::make_unique<reef::RecordingAudioEngine>();
    audio = recording.get();
    reef::AudioEngine::install(std::move(recording));
    setScreen({640, 960});
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    player = EntityMgr::instance()->createPlayer();
    player->customerId = ROLE_CUSTOMER_0;
    player->currentRoom = ROOM_SPA;
    reef::clearErrorLines();
  }

  void TearDown() override {
    if (!audio) return;
    reef::Director::instance().reset();
    reef::AutoreleasePool::instance().drain();
    ItemFactory::destroyInstance();
    MonsterFactory::destroyInstance();
    SoundManage::destroyInstance();
    EntityMgr::destroyInstance();
    SaveManage::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::instance()->purgeAll();
    reef::AudioEngine::install(nullptr);
    reef::FileUtils::instance().setResourceRoot(savedRoot_);
    reef::FileUtils::instance().setSearchPaths(savedSearchPaths_);
    setScreen({640, 960});
    GLTestFixture::TearDown();
  }

  static void setScreen(reef::Size pixels) {
    reef::Director::instance().setFrameSize(pixels);
    sup::SupLayout::SupLayoutInit();
    reef::Director::instance().setDesignResolutionSize(SUP_DEFAULT_W, SUP_DEFAULT_H,
                                                       reef::ResolutionPolicy::ExactFit);
  }

  static void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
      reef::Director::instance().mainLoop(kFrame);
      reef::Director::instance().endFrame();
    }
  }
  static void runSeconds(float seconds) { runFrames(static_cast<int>(seconds * 60 + 0.5f)); }

  // The heroine of `role` in `room`, in the scene as the room scene adds her.
  PersonLayer* showHeroine(EGameRoom room = ROOM_SPA, EGameRole role = ROLE_CUSTOMER_0) {
    player->currentRoom = room;
    player->customerId = role;
    auto* person = static_cast<PersonLayer*>(UIFactory::instance()->showPersonForm(role));
    if (person) scene->addChild(person, formOrder(WINDOW_PERSON));
    return person;
  }

  PersonboyLayer* showBoy() {
    auto* boy = static_cast<PersonboyLayer*>(UIFactory::instance()->showPersonBoyForm(ROLE_CUSTOMER_0));
    if (boy) scene->addChild(boy, formOrder(WINDOW_PERSON_BOY));
    return boy;
  }

  // Replaces the profile's blemishes with these records (JSON objects of
  // "res/Config/Monster.json").
  void useMonsterRecords(const std::string& objects) {
    player->getMonsterList()->releaseMonsterList();
    rapidjson::Document document;
    document.Parse(("[" + objects + "]").c_str());
    ASSERT_FALSE(document.HasParseError()) << objects;
    player->getMonsterList()->initMonsterList(document);
  }

  static std::string monsterRecord(int room, int type, int id, int addType, const std::string& tools = "{}") {
    return "{\"SceneID\": " + std::to_string(room) + ", \"Type\": " + std::to_string(type) +
           ", \"ItemType\": \"" + tools + "\", \"ID\": " + std::to_string(id) +
           ", \"DefaultPic\": \"res/spa/spa_wugou.png\", \"GraphicsBoardMode\": -1, \"BrushImg\": \"NA\", "
           "\"ImageID\": \"{}\", \"Pos\": \"{10,20}\", \"Visible\": 0, \"DoneNum\": 1, \"Flag\": 0, "
           "\"Rotation\": 0, \"Scale\": 10, \"AniID\": 0, \"AddType\": " +
           std::to_string(addType) + ", \"Zorder\": " + std::to_string(id) + ", \"ProcessId\": \"{}\"}";
  }

  template <typename T = reef::Node>
  static T* find(reef::Node* root, const char* name) {
    return dynamic_cast<T*>(reef::ui::seekNodeByName(root, name));
  }

  reef::testing::TempFolder temp;
  reef::RecordingAudioEngine* audio = nullptr;
  reef::Scene* scene = nullptr;
  Player* player = nullptr;

 private:
  std::string savedRoot_;
  std::vector<std::string> savedSearchPaths_;
};

}  // namespace heroine_testing
