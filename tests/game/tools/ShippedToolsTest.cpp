/*
 * Builds the tools and blemishes of the shipped configuration through their factories and checks
 * that each one comes out as the expected widget kind. The fixture lets the shared set-up run,
 * then drops the state made from the test fixtures and makes the player again. Two lookup
 * functions restate the type-to-class mapping apart from the factories, so a change on either side
 * shows up. Tools are built before blemishes, because each blemish record names tool types that
 * must already be in the map.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Entity/ItemList.h"
#include "GUI/Game/Monster/MonsterShader.h"
#include "ToolTestSupport.h"

namespace tool_testing {
namespace {

// Every tool and blemish of the shipped configuration, built through the
// factories as the rooms build them.
class ShippedToolsTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // ToolTest::SetUp returns early when the base fixture skips, but that return does not end this
    // method, so it needs a check of its own.
    if (!audio) return;
    // The shared set-up has already made a player while the fixture folder was searched. These
    // instances and the cached JSON have to go before createPlayer runs again, and the inherited
    // player pointer is replaced with the new one.
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    reef::FileUtils::instance().setSearchPaths({});
    JsonReader::instance()->purgeAll();
    player = EntityMgr::instance()->createPlayer();
    player->getMonsterList()->initMonsterList();
  }

  // An unlisted type falls through to ItemGeneral; 43, for example, lies between the two
  // ItemReplace ranges and ends there.
  static std::string kindOfTool(int type) {
    if (type == 0 || type == 6) return "ItemXifaye";
    if (type == 4) return "ItemChuifengji";
    if (type == 5) return "ItemHair";
    if (type == 9) return "ItemZhenglian";
    if (type == 10 || type == 11) return "ItemQudou";
    if (type == 13 || type == 14) return "ItemTiepian";
    if (type == 20 || type == 21 || (type >= 35 && type <= 42) || (type >= 44 && type <= 49))
      return "ItemReplace";
    return "ItemGeneral";
  }

  // Single types are looked up first, then the ranges: 18 comes from the map, 27 from the second
  // range, and 3 is in neither and gives MonsterGeneral.
  static std::string kindOfMonster(int type) {
    static const std::map<int, std::string> kinds = {
        {0, "MonsterPaomo"},   {5, "MonsterPaomo"},  {2, "MonsterChuifengji"}, {6, "MonsterShuizi"},
        {7, "MonsterShuidi"},  {8, "MonsterDouDou"}, {11, "MonsterTiepian"},   {13, "MonsterYandai"},
        {1, "MonsterShader"},  {4, "MonsterShader"}, {10, "MonsterShader"},    {17, "MonsterReplace"},
        {18, "MonsterReplace"}};
    if (auto kind = kinds.find(type); kind != kinds.end()) return kind->second;
    if (type >= 19 && type <= 26) return "MonsterShader";
    if (type >= 27 && type <= 39) return "MonsterReplace";
    return "MonsterGeneral";
  }
};

TEST_F(ShippedToolsTest, EveryConfiguredToolAndBlemishIsBuilt) {
  const std::string picture = fixtureRoot() + "/res/tools/tool.png";
  std::map<int, ItemBase*> tools;
  for (int type = 0; type < kItemTypeCount; ++type) {
    const Item* record = player->getItemList()->getItemByID(type);
    // Types without a record are passed over; the size check after the loop limits how many may be
    // absent.
    if (!record) continue;
    auto* image = reef::ui::ImageView::create(picture);
    bar->addChild(image);
    ItemBase* tool = ItemFactory::instance()->Create(static_cast<EGameItemType>(type), image, nullptr);
    ASSERT_NE(tool, nullptr) << "tool " << type;
    EXPECT_EQ(tool->typeName(), kindOfTool(type)) << "tool " << type;
    // The rooms' tool layouts come with the room art; where one is built, the tool has its node.
    const std::string layout =
        record->aniIds.empty() ? "" : player->getFilePath(record->getAniID(ITEM_ANI_HIT));
    if (!layout.empty() && reef::FileUtils::instance().isFileExist(layout)) {
      EXPECT_NE(tool->getAniNode(), nullptr) << "tool " << type << ": " << layout;
      EXPECT_NE(tool->getTimeline(), nullptr) << "tool " << type << ": " << layout;
    }
    scene->addChild(tool);
    tools[type] = tool;
  }
  EXPECT_GE(tools.size(), 49u);

  size_t built = 0;
  for (int room : {ROOM_SPA, ROOM_MAKEUP, ROOM_DRESS, ROOM_PHOTO, ROOM_DRESS_BOY}) {
    const MonsterList::TypeMap* types = player->getMonsterList()->getMonsterType(room);
    if (!types) continue;
    for (const auto& [type, records] : *types) {
      for (const auto& record : records) {
        MonsterBase* monster = MonsterFactory::instance()->Create(record.get());
        ASSERT_NE(monster, nullptr) << "room " << room << " type " << type << " id " << record->id;
        EXPECT_EQ(monster->typeName(), kindOfMonster(type)) << "type " << type;
        auto* shader = dynamic_cast<MonsterShader*>(monster);
        // A shader blemish can only be judged when its picture is on disk. It then needs a board
        // or an overlay, and the overlay must be there exactly when the record asks for that mode.
        if (shader && reef::FileUtils::instance().isFileExist(record->defaultPic)) {
          EXPECT_TRUE(shader->getGraphicsBoard() || shader->getOverlay()) << record->defaultPic;
          EXPECT_EQ(shader->getOverlay() != nullptr, record->graphicsBoardMode == BOARD_MODE_OVERLAY);
        }
        face->addChild(monster);
        monster->setPosition(record->pos);
        for (int toolType : record->itemTypes) {
          // This has to stop the test, since indexing the map with an absent type would insert a
          // null tool and the next line would call through it.
          ASSERT_TRUE(tools.count(toolType)) << "blemish type " << type << " names tool " << toolType;
          tools[toolType]->addMonsterWidget(monster);
        }
        ++built;
      }
    }
  }
  // A lower bound keeps the test from passing when the loops found no records to build.
  EXPECT_GT(built, 50u);
  runSeconds(0.5f);
}

}  // namespace
}  // namespace tool_testing
