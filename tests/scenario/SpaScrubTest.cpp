// The spa's washing and rinsing as a child scrubs: each tool finishes
// every blemish of its page within two scrubs of 1.6 s, zigzagging over the
// place where the blemishes sit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "scenario/ChildDrag.h"
#include "scenario/RoomScenario.h"

namespace scenario {
namespace {

constexpr int kScrubFrames = 96;  // 1.6 s
constexpr int kScrubPasses = 4;
constexpr int kScrubs = 2;

struct ScrubCase {
  const char* name;
  int page;
  int before;  // the tool that works first, aimed at each blemish (-1: none)
  int tool;
  int blemishType;  // the tool's blemishes of this type
  bool shownAfter;  // finished: foam raised (true) or washed or blown away (false)
};

const ScrubCase kCases[] = {
    {"shampoo", 0, -1, ITEM_TYPE_XIFAYE, MONSTER_TYPE_PAOMO_0, true},
    {"shower_on_foam", 0, ITEM_TYPE_XIFAYE, ITEM_TYPE_TOOL_1, MONSTER_TYPE_PAOMO_0, false},
    {"conditioner", 1, -1, ITEM_TYPE_HUFASU, MONSTER_TYPE_PAOMO_0, true},
    {"shower_on_conditioner", 1, ITEM_TYPE_HUFASU, ITEM_TYPE_TOOL_3, MONSTER_TYPE_PAOMO_0, false},
};

class SpaScrubTest : public RoomScenario, public ::testing::WithParamInterface<ScrubCase> {
 protected:
  // The box around every blemish's picture: where a child scrubs.
  static reef::Rect placeOf(const std::vector<MonsterBase*>& monsters) {
    reef::Rect box = blemishBox(monsters.front());
    for (const MonsterBase* monster : monsters) {
      const reef::Rect next = blemishBox(monster);
      const float x0 = std::min(box.origin.x, next.origin.x), y0 = std::min(box.origin.y, next.origin.y);
      const float x1 = std::max(box.maxX(), next.maxX()), y1 = std::max(box.maxY(), next.maxY());
      box = {x0, y0, x1 - x0, y1 - y0};
    }
    return box;
  }

  static void scrub(reef::AutomationDriver& driver, int type, const std::vector<MonsterBase*>& monsters) {
    for (int i = 0; i < kScrubs; ++i)
      zigzagOver(driver, tool(type), placeOf(monsters), kScrubFrames, kScrubPasses);
    driver.wait(0.6f);  // the last hit's animation
  }
};

TEST_P(SpaScrubTest, TwoScrubsFinishEveryBlemish) {
  const ScrubCase scrubbing = GetParam();
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_SPA);
    if (HasFatalFailure()) return;
    for (int page = 0; page < scrubbing.page; ++page) turnPage(driver, true);
    const std::vector<MonsterBase*> monsters = ofType(blemishesOf(scrubbing.tool), scrubbing.blemishType);
    ASSERT_GE(monsters.size(), 3u);
    if (scrubbing.before >= 0) {
      useToolOnEach(driver, scrubbing.before, monsters);
      for (MonsterBase* monster : monsters) ASSERT_TRUE(monster->getMonsterVisual());
    }
    scrub(driver, scrubbing.tool, monsters);
    size_t finished = 0;
    for (MonsterBase* monster : monsters) finished += monster->getMonsterVisual() == scrubbing.shownAfter;
    EXPECT_EQ(finished, monsters.size()) << finished << " of " << monsters.size() << " finished";
  });
}

INSTANTIATE_TEST_SUITE_P(WashAndRinse, SpaScrubTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScrubCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scenario
