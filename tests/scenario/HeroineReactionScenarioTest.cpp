// The heroine's reactions in the running game, read from the automation dump
// as a script sees them: one tool of each kind on her in the spa room, a new
// hair style in the makeup room, the dress room's well done; her glance at the
// next tool when nobody touches the screen; the customer's wish spoken
// aloud when her dialog shows in the hub; and the room-leave question's pictures.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Entity/DialogTextData.h"
#include "Entity/DialogTextDataList.h"
#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "GUI/Game/DressForm.h"
#include "GUI/Game/HeroineReactions.h"
#include "GUI/MessageBox.h"
#include "GUI/SelectForm.h"
#include "GUI/UIManager.h"
#include "scenario/RoomScenario.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Text.h"

namespace scenario {
namespace {

class HeroineReactionScenarioTest : public RoomScenario {
 protected:
  // What the dump says: the reaction skeleton's animation and the effect files played.
  struct Dump {
    std::string reaction;
    std::vector<std::string> effects;
    bool found = false;
  };

  static void findReaction(const rapidjson::Value& node, Dump* dump) {
    if (!node.IsObject()) return;
    if (node.HasMember("name") && node["name"].IsString() &&
        std::string(node["name"].GetString()) == "Heroine_reaction") {
      dump->found = true;
      if (node.HasMember("animation") && node["animation"].IsString())
        dump->reaction = node["animation"].GetString();
    }
    if (node.HasMember("children") && node["children"].IsArray())
      for (const rapidjson::Value& child : node["children"].GetArray()) findReaction(child, dump);
  }

  static Dump dumpOf(reef::AutomationDriver& driver) {
    rapidjson::Document document;
    document.Parse(driver.dumpJson().c_str());
    Dump dump;
    if (document.HasParseError()) {
      ADD_FAILURE() << "the dump is no JSON";
      return dump;
    }
    findReaction(document["tree"], &dump);
    for (const rapidjson::Value& call : document["sounds"].GetArray())
      if (call.HasMember("file") && call["file"].IsString()) dump.effects.push_back(call["file"].GetString());
    return dump;
  }

  static size_t played(const Dump& dump, const std::string& file) {
    size_t count = 0;
    for (const std::string& effect : dump.effects) count += effect == file;
    return count;
  }

  // Plays `step`, then expects the dump to show that reaction and its voice once more than before.
  template <typename Step>
  static void expectReaction(reef::AutomationDriver& driver, HeroineReaction reaction, Step step,
                             bool voice = true) {
    const std::string file = HeroineReactions::voiceFile(reaction);
    const size_t before = played(dumpOf(driver), file);
    step();
    const Dump after = dumpOf(driver);
    ASSERT_TRUE(after.found) << "no reaction skeleton on her face";
    EXPECT_EQ(after.reaction, HeroineReactions::animationName(reaction));
    if (voice) {
      EXPECT_GT(played(after, file), before) << file;
    }
  }
};

TEST_F(HeroineReactionScenarioTest, EachToolKindGivesItsFaceAndVoice) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    const std::vector<MonsterBase*> foam = blemishesOf(ITEM_TYPE_XIFAYE);
    ASSERT_FALSE(foam.empty());
    // Shampoo massaged in: a giggle; its work done on release: happy.
    const size_t giggles = played(dumpOf(driver), HeroineReactions::voiceFile(HeroineReaction::Giggle));
    useToolAlong(driver, ITEM_TYPE_XIFAYE, [&, next = size_t{0}](reef::Vec2* point) mutable {
      if (next == foam.size()) return false;
      *point = spotOf(ITEM_TYPE_XIFAYE, foam[next++]);
      return true;
    });
    EXPECT_EQ(useOf(ITEM_TYPE_XIFAYE), ITEM_USE_DONE);
    const Dump done = dumpOf(driver);
    EXPECT_EQ(played(done, HeroineReactions::voiceFile(HeroineReaction::Giggle)), giggles + 1);
    EXPECT_EQ(played(done, HeroineReactions::voiceFile(HeroineReaction::Happy)), 1u);
    EXPECT_EQ(done.reaction, HeroineReactions::animationName(HeroineReaction::Happy));
    driver.wait(3);
    // The shower's water near her face: she squeezes her eyes.
    expectReaction(driver, HeroineReaction::Squeeze,
                   [&] { useToolAt(driver, ITEM_TYPE_TOOL_1, {spotOf(ITEM_TYPE_TOOL_1, foam[0])}); });
    driver.wait(3);
    // Page 4: the pimple press.
    for (int page = 0; page < 4; ++page) turnPage(driver, true);
    const std::vector<MonsterBase*> pimples = blemishesOf(ITEM_TYPE_QUDOU_10);
    ASSERT_FALSE(pimples.empty());
    expectReaction(driver, HeroineReaction::Ouch,
                   [&] { useToolOnEach(driver, ITEM_TYPE_QUDOU_10, {pimples[0]}); });
  });
}

TEST_F(HeroineReactionScenarioTest, ANewHairStyleSurprisesHerAndTheWellDoneDelightsHer) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_MAKEUP);
    if (HasFatalFailure()) return;
    expectReaction(driver, HeroineReaction::Surprised,
                   [&] { chooseVariant(driver, ITEM_TYPE_REPLACE_20, 11); });
  });
  play([&](reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    profile().customerId = ROLE_CUSTOMER_0;
    profile().currentRoom = ROOM_DRESS;
    SceneManager::instance()->onStatusChanged(SCENE_GAME);
    driver.wait(1.5f);
    ASSERT_NE(form(WINDOW_DRESS), nullptr);
    expectReaction(driver, HeroineReaction::Delighted, [&] {
      tapNode(driver, "Button_right");  // done: the well-done popup at once
      driver.wait(2.0f);
    });
  });
}

TEST_F(HeroineReactionScenarioTest, LeftAloneForEightSecondsHerEyesGlanceAtTheNextTool) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    reef::Node* eye = reef::ui::seekNodeByName(form(WINDOW_PERSON), "Image_eyeball_left");
    ASSERT_NE(eye, nullptr);
    const reef::Vec2 home = eye->getPosition();
    driver.tapAt({5, 5});  // a touch: the wait starts from here
    driver.wait(7.5f);
    EXPECT_EQ(eye->getPosition(), home) << "too soon";
    driver.wait(1.0f);
    const reef::Vec2 moved = eye->getPosition() - home;
    EXPECT_GT(moved.x * moved.x + moved.y * moved.y, 4.0f) << "her eyes stayed";
    // The shampoo is the first tool to use: low on the left.
    EXPECT_LT(moved.y, 0);
    driver.wait(2.0f);
    EXPECT_EQ(eye->getPosition(), home) << "and came back";
  });
}

TEST_F(HeroineReactionScenarioTest, TheCustomersWishIsSpokenWhenHerDialogShows) {
  play([&](reef::AutomationDriver& driver) {
    driver.wait(3.5f);
    ASSERT_EQ(sceneId(), SCENE_HOME);
    profile().makeupRoomOpen = profile().photoRoomOpen = true;
    profile().saveRoomLockStatus();
    SceneManager::instance()->onStatusChanged(SCENE_SELECT);
    auto hub = [] { return dynamic_cast<SelectForm*>(UIManager::instance()->findForm(WINDOW_SELECT)); };
    for (int tenth = 0;
         tenth < 100 && !(hub() && hub()->getMissionLayer() && hub()->getMissionLayer()->isVisible());
         ++tenth)
      driver.wait(0.1f);
    ASSERT_TRUE(hub() && hub()->getMissionLayer()->isVisible()) << "no customer came";
    const ItemSubMenu* wish = profile().getItemSubMenuList()->getItemSubMenuByID(profile().missionItemId);
    ASSERT_NE(wish, nullptr);
    const DialogTextData* lines = profile().getDialogTextDataList()->getDialogTextDataByID(wish->dialogId);
    ASSERT_NE(lines, nullptr);
    auto* text = dynamic_cast<reef::ui::Text*>(reef::ui::seekNodeByName(hub(), "Text_words"));
    ASSERT_NE(text, nullptr);
    const int line = text->getString() == lines->dialog1 ? 1 : 2;
    EXPECT_EQ(text->getString(), line == 1 ? lines->dialog1 : lines->dialog2) << "the text stays on screen";
    const Dump dump = dumpOf(driver);
    EXPECT_EQ(played(dump, wishVoiceFile(wish->dialogId, line)), 1u) << "the line she says";
    EXPECT_EQ(played(dump, wishVoiceFile(wish->dialogId, 3 - line)), 0u) << "not the other one";
  });
}

// The room-leave question shows, beside Yes, the title screen it leads to and,
// beside No, the room she stays in; its text is kept.
TEST_F(HeroineReactionScenarioTest, TheRoomLeaveQuestionShowsWhereEachAnswerLeads) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    driver.keyBack();
    driver.wait(0.5f);
    Form* box = form(WINDOW_DIALOG);
    ASSERT_NE(box, nullptr) << "no question";
    auto* text = dynamic_cast<reef::ui::Text*>(reef::ui::seekNodeByName(box, "Text_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), getMessageStringID("Item2"));
    struct Side {
      const char* picture;
      const char* button;
      const char* file;
      float outwards;
    };
    const Side sides[] = {{"Image_yes_picture", "Button_yes", "res/common/messagebox_go_home.png", -1},
                          {"Image_no_picture", "Button_no", "res/common/messagebox_stay_room.png", 1}};
    for (const Side& side : sides) {
      auto* picture = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(box, side.picture));
      reef::Node* button = reef::ui::seekNodeByName(box, side.button);
      ASSERT_TRUE(picture && button) << side.picture;
      EXPECT_TRUE(picture->isVisibleInTree()) << side.picture;
      EXPECT_EQ(picture->getRenderFile(), side.file);
      const float x = picture->convertToWorldSpace({0, 0}).x, buttonX = button->convertToWorldSpace({0, 0}).x;
      EXPECT_GT((x - buttonX) * side.outwards, 0) << side.picture << " beside its button, outwards";
    }
    tapNode(driver, "Button_no");
    driver.wait(0.6f);
    EXPECT_EQ(form(WINDOW_DIALOG), nullptr);
    EXPECT_EQ(sceneId(), SCENE_GAME) << "No: she stays";
  });
}

}  // namespace
}  // namespace scenario
