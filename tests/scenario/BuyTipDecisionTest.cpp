// The buy tip decides a purchase at the yes tap: the gold and the owned entry
// are in the settings file before the card has closed, so that a kill during
// the closing animation keeps what the child confirmed. Too little gold, and
// no, write nothing.
#include <gtest/gtest.h>

#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/BuyTipForm.h"
#include "GUI/DialogBase.h"
#include "GUI/FormTable.h"
#include "GUI/UIFactory.h"
#include "base/SettingsStore.h"
#include "scenario/GameScenario.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

constexpr int kEntry = 176;  // a house for sale
constexpr int kPrice = 300;
const std::string kOwnedKey = "SubmenuItem176";

struct TipCase {
  const char* name;
  int gold;
  const char* answer;
  bool bought;
};

void PrintTo(const TipCase& c, std::ostream* out) { *out << c.name; }

class BuyTipDecisionTest : public GameScenario, public ::testing::WithParamInterface<TipCase> {
 protected:
  // What a kill would leave: the file as it is on disk now.
  struct OnDisk {
    int gold;
    bool owned;
  };
  OnDisk onDisk() const {
    reef::SettingsStore file;
    file.open(dataDir() + "/settings.json");
    return {file.getInteger(Player::kTotalGoldKey, -1), file.getBool(kOwnedKey, false)};
  }

  static void setGold(int gold) {
    Player* profile = player();
    if (profile->totalGold > gold) profile->spendGold(profile->totalGold - gold);
    if (profile->totalGold < gold) profile->earnGold(gold - profile->totalGold);
  }
};

TEST_P(BuyTipDecisionTest, TheAnswerIsSavedAtTheTapBeforeTheCardCloses) {
  const TipCase c = GetParam();
  play([&](AutomationDriver& driver) {
    driver.wait(3.2f);
    ASSERT_NE(player(), nullptr);
    setGold(c.gold);
    Form* tip = UIFactory::instance()->showBuyTipForm(kPrice, kEntry);
    ASSERT_NE(tip, nullptr);
    reef::Director::instance().getRunningScene()->addChild(tip, formOrder(WINDOW_BUY_TIP));
    driver.wait(0.5f);
    ASSERT_EQ(onDisk().owned, false);

    tapNode(driver, c.answer);
    ASSERT_NE(form(WINDOW_BUY_TIP), nullptr);
    EXPECT_TRUE(form(WINDOW_BUY_TIP)->isClosing()) << "the card is still shrinking";
    const OnDisk now = onDisk();
    EXPECT_EQ(now.owned, c.bought);
    EXPECT_EQ(now.gold, c.bought ? c.gold - kPrice : c.gold);
    EXPECT_EQ(player()->totalGold, now.gold);

    driver.wait(0.6f);
    EXPECT_EQ(form(WINDOW_BUY_TIP), nullptr);
    EXPECT_EQ(onDisk().gold, now.gold) << "nothing more is taken when the card has closed";
    const bool tooLittle = std::string(c.answer) == "Button_yes" && !c.bought;
    EXPECT_EQ(form(WINDOW_DIALOG) != nullptr, tooLittle) << "\"Item3\" only when the gold was short";
  });
}

INSTANTIATE_TEST_SUITE_P(Answers, BuyTipDecisionTest,
                         ::testing::Values(TipCase{"YesWithThePrice", kPrice, "Button_yes", true},
                                           TipCase{"YesWithOneGoldTooFew", kPrice - 1, "Button_yes", false},
                                           TipCase{"No", kPrice, "Button_no", false}),
                         [](const ::testing::TestParamInfo<TipCase>& info) { return info.param.name; });

}  // namespace
}  // namespace scenario
