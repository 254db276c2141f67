// Shared set-up of the heroine and boy tests (on game_testing::GameGLTest):
// the built asset tree (shipped layouts, skeletons, pictures and
// configuration) found through "res" as the game finds it, the player profile
// and a running scene.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <map>
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/FormTable.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/UIFactory.h"
#include "game/GameGLTest.h"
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

class HeroineTest : public game_testing::GameGLTest {
 protected:
  void SetUp() override {
    GameGLTest::SetUp();
    if (IsSkipped()) return;
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    player = EntityMgr::instance()->createPlayer();
    player->customerId = ROLE_CUSTOMER_0;
    player->currentRoom = ROOM_SPA;
  }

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

  reef::Scene* scene = nullptr;
  Player* player = nullptr;
};

}  // namespace heroine_testing
