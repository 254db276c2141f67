// Shared set-up of the tool and blemish tests (on game_testing::GameGLTest):
// the built asset tree as resource root (shaders, sounds) with the small
// fixture pictures and configuration of tests/game/tools/fixtures searched, a
// player profile built from that configuration and a running scene with a
// tool bar and a face to put widgets on.
// Touches go through the event dispatcher, frames through the director.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Item/ItemFactory.h"
#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/Item/PersonboyToolHooks.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/Monster/MonsterFactory.h"
#include "GUI/UIManager.h"
#include "Sound/SoundManage.h"
#include "Sound/SoundMapping.h"
#include "base/Log.h"
#include "game/GameGLTest.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/ImageView.h"

namespace tool_testing {

using reef::Vec2;

// A heroine layer that records what the tools ask of her.
class FakePerson : public Form, public PersonToolHooks {
 public:
  FakePerson() : Form(WINDOW_PERSON) {}
  static FakePerson* create() {
    auto* person = new FakePerson();
    person->init();
    person->root = reef::Node::create();
    person->addChild(person->root);
    person->autorelease();
    return person;
  }

  void playChoutoufaAni(bool on) override { calls.push_back(on ? "brush on" : "brush off"); }
  void showClearFaceEffect() override { calls.push_back("sparkle"); }
  void RefreshHair(const std::string& path) override {
    calls.push_back("hair " + path);
    tied = path == "res/makeup/makeup_toufa03.png";
  }
  void RefreshDryHair(const std::string& path) override { calls.push_back("dry hair " + path); }
  bool getHairShufa() override { return tied; }
  void RefreshToushi(const std::string& path) override { calls.push_back("headwear " + path); }
  void RefreshEyeBall(const std::string& path) override { calls.push_back("eyes " + path); }
  void RefreshHairAni(const std::string& path, const std::string& name) override {
    calls.push_back("hair ani " + path + " " + name);
  }
  void RefreshYuWeiAni(int id) override { calls.push_back("tail " + std::to_string(id)); }
  reef::Node* getnode() override { return root; }

  std::vector<std::string> calls;
  bool tied = false;
  reef::Node* root = nullptr;
};

class FakeBoy : public Form, public PersonboyToolHooks {
 public:
  FakeBoy() : Form(WINDOW_PERSON_BOY) {}
  static FakeBoy* create() {
    auto* boy = new FakeBoy();
    boy->init();
    boy->autorelease();
    return boy;
  }
  void setBoypijianVisble(bool v) override { calls.push_back(std::string("cape ") + (v ? "on" : "off")); }
  void setBoyShangyiVisble(bool v) override { calls.push_back(std::string("top ") + (v ? "on" : "off")); }
  void setBoyKuziVisble(bool v) override { calls.push_back(std::string("trousers ") + (v ? "on" : "off")); }
  void setBoyXieVisble(bool v) override { calls.push_back(std::string("shoes ") + (v ? "on" : "off")); }

  std::vector<std::string> calls;
};

class ToolTest : public game_testing::GameGLTest {
 protected:
  ToolTest() : GameGLTest({fixtureRoot()}) {}

  void SetUp() override {
    GameGLTest::SetUp();
    if (IsSkipped()) return;
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    bar = reef::Node::create();
    scene->addChild(bar, 1);
    face = reef::Node::create();
    scene->addChild(face, 0);
    player = EntityMgr::instance()->createPlayer();
    SoundManage::instance();
    audio->clearCalls();
    reef::clearErrorLines();
  }

  static std::string fixtureRoot() {
    return (std::filesystem::path(LAGOONA_SOURCE_DIR) / "tests/game/tools/fixtures").string();
  }

  // A blemish record in the player's list, from the members that differ
  // from a plain 20 x 20 picture in the spa room.
  const Monster* addRecord(int type, int id, const std::string& members = "") {
    const std::string text = "[{\"SceneID\": 0, \"Type\": " + std::to_string(type) +
                             ", \"ItemType\": \"{}\", \"ID\": " + std::to_string(id) +
                             ", \"DefaultPic\": \"res/tools/blemish.png\", \"GraphicsBoardMode\": -1, "
                             "\"BrushImg\": \"NA\", \"ImageID\": \"{}\", \"Pos\": \"{0,0}\", \"Visible\": 1, "
                             "\"DoneNum\": 1, \"Flag\": 0, \"Rotation\": 0, \"Scale\": 10, \"AniID\": 0, "
                             "\"AddType\": 0, \"Zorder\": 0, \"ProcessId\": \"{}\"}]";
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    // Later members of the same key win over the defaults above.
    if (!members.empty()) {
      rapidjson::Document overrides;
      overrides.Parse(("{" + members + "}").c_str());
      EXPECT_FALSE(overrides.HasParseError()) << members;
      for (auto& member : overrides.GetObject()) {
        document[0][member.name.GetString()].CopyFrom(member.value, document.GetAllocator());
      }
    }
    player->getMonsterList()->initMonsterList(document);
    return player->getMonsterList()->getMonsters(0, type)->back().get();
  }

  // A blemish widget on the face at a world position, attached to the tools.
  template <typename Kind = MonsterBase>
  Kind* addMonster(const Monster* record, Vec2 position, std::vector<ItemBase*> tools = {}) {
    MonsterBase* monster = MonsterFactory::instance()->Create(record);
    EXPECT_NE(monster, nullptr);
    if (!monster) return nullptr;
    face->addChild(monster);
    monster->setPosition(position);
    for (ItemBase* tool : tools) tool->addMonsterWidget(monster);
    auto* kind = dynamic_cast<Kind*>(monster);
    EXPECT_NE(kind, nullptr) << monster->typeName();
    return kind;
  }
  template <typename Kind = MonsterBase>
  Kind* addMonster(int type, int id, Vec2 position, std::vector<ItemBase*> tools = {},
                   const std::string& members = "") {
    return addMonster<Kind>(addRecord(type, id, members), position, std::move(tools));
  }

  // A tool whose 40 x 40 image sits in the tool bar at `home`, its touches
  // forwarded as the play form forwards them.
  template <typename Kind = ItemBase>
  Kind* addTool(EGameItemType type, Vec2 home = {100, 100}) {
    auto* image = reef::ui::ImageView::create("res/tools/tool.png");
    auto* base = reef::ui::ImageView::create("res/tools/base.png");
    bar->addChild(base);
    bar->addChild(image);
    image->setPosition(home);
    base->setPosition(home);
    image->setTouchEnabled(true);
    ItemBase* tool = ItemFactory::instance()->Create(type, image, base);
    EXPECT_NE(tool, nullptr) << "tool " << type;
    if (!tool) return nullptr;
    scene->addChild(tool);
    image->addTouchEventListener([tool](reef::Ref*, reef::ui::Widget::TouchEventType phase) {
      using Phase = reef::ui::Widget::TouchEventType;
      if (phase == Phase::Began) {
        tool->TouchBegin();
      } else if (phase == Phase::Moved) {
        tool->TouchMove();
      } else {
        tool->TouchEnd();
      }
    });
    auto* kind = dynamic_cast<Kind*>(tool);
    EXPECT_NE(kind, nullptr) << tool->typeName();
    return kind;
  }

  static reef::EventDispatcher& dispatcher() { return reef::Director::instance().getEventDispatcher(); }
  static void press(Vec2 at) { dispatcher().dispatchTouch(reef::TouchPhase::Began, 1, at); }
  static void moveTo(Vec2 at) { dispatcher().dispatchTouch(reef::TouchPhase::Moved, 1, at); }
  static void release(Vec2 at) { dispatcher().dispatchTouch(reef::TouchPhase::Ended, 1, at); }
  // Moves in steps of about `step` units.
  static void dragTo(Vec2 from, Vec2 to, float step = 4) {
    const int steps = std::max(1, static_cast<int>(from.distance(to) / step));
    for (int i = 1; i <= steps; ++i) moveTo(from + (to - from) * (static_cast<float>(i) / steps));
  }
  // Picks the tool up at its home (its touch animation plays out), carries
  // it to `at` and settles it there, so that its trigger spot, which follows
  // the image one move behind the finger, is over `at`.
  static void carry(ItemBase* tool, Vec2 at) {
    press(tool->getHomePos());
    runFrames(10);
    dragTo(tool->getHomePos(), at, 20);
    moveTo(at + Vec2(1, 0));
  }

  EItemUseType use(EGameItemType type) const { return player->getItemUse(type); }

  // The effects played so far, as "file" or "file loop".
  std::vector<std::string> playedEffects() const {
    std::vector<std::string> played;
    for (const reef::AudioCall& call : audio->calls()) {
      if (call.operation == "playEffect") played.push_back(call.file + (call.loop ? " loop" : ""));
    }
    return played;
  }
  size_t stoppedEffects() const {
    return std::count_if(audio->calls().begin(), audio->calls().end(),
                         [](const reef::AudioCall& call) { return call.operation == "stopEffect"; });
  }
  static std::string soundFile(RES_SOUND_ID id) { return SoundMapping::getSoundPath(id); }

  static bool loggedAssertion(const std::string& path, const std::string& function, int line) {
    const std::string wanted = path + " function:" + function + " line:" + std::to_string(line);
    const auto& lines = reef::errorLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& logged) { return logged.find(wanted) != std::string::npos; });
  }

  Player* player = nullptr;
  reef::Scene* scene = nullptr;
  reef::Node* bar = nullptr;
  reef::Node* face = nullptr;
};

}  // namespace tool_testing
