// The GL context destroyed and made anew in the running game, as a phone does
// to a backgrounded app: the child's paint on a makeup board stays, the
// next frame is the frame before, and the same holds on every screen of the
// whole game (each screen of the playthrough, the context lost there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "platform/AppRunner.h"
#include "render/GLResource.h"
#include "scenario/Playthrough.h"
#include "scenario/RoomScenario.h"

namespace scenario {
namespace {

// Pixels whose channels differ by more than the renderer's rounding.
int differingPixels(const reef::Image& a, const reef::Image& b) {
  if (a.empty() || a.width() != b.width() || a.height() != b.height()) return -1;
  int differing = 0;
  for (size_t i = 0; i < a.dataSize(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      if (std::abs(a.data()[i + c] - b.data()[i + c]) > 1) {
        ++differing;
        break;
      }
    }
  }
  return differing;
}

// The screen before and after the loss; a phone's order (background, loss,
// foreground) or a loss in the foreground (a driver reset).
// The screen as a screenshot reads it (drawn for it where frames draw on read).
reef::Image lastFrame(reef::AutomationDriver& driver) {
  const std::string file = reef::FileUtils::instance().writablePath() + "context_loss_screen.png";
  reef::Image image;
  EXPECT_TRUE(driver.screenshot(file));
  EXPECT_TRUE(image.initWithFile(file));
  return image;
}

int differingAfterALostContext(reef::AutomationDriver& driver, bool inTheBackground) {
  const reef::Image before = lastFrame(driver);
  if (inTheBackground) {
    EXPECT_TRUE(driver.background());
  }
  EXPECT_TRUE(driver.loseContext());
  if (inTheBackground) {
    EXPECT_TRUE(driver.foreground());
  }
  return differingPixels(before, lastFrame(driver));
}

class ContextLossScenario : public RoomScenario {};

TEST_F(ContextLossScenario, PaintOnAMakeupBoardSurvivesALostContextAndPaintingGoesOn) {
  play([&](reef::AutomationDriver& driver) {
    enterRoom(driver, ROOM_MAKEUP);
    if (HasFatalFailure()) return;
    turnPage(driver, true);
    const std::vector<MonsterBase*> foundation = blemishesOf(ITEM_TYPE_TOOL_22);
    ASSERT_FALSE(foundation.empty());
    const reef::Image bare = lastFrame(driver);
    paintOver(driver, ITEM_TYPE_TOOL_22, {foundation.front()}, 28, "", 0.5f);
    driver.wait(1);  // the tool back home
    const reef::Image painted = lastFrame(driver);
    ASSERT_GT(differingPixels(bare, painted), 0) << "paint on the screen";

    const uint64_t replaced = reef::GLResources::contextsReplaced();
    EXPECT_EQ(differingAfterALostContext(driver, false), 0);
    EXPECT_EQ(differingAfterALostContext(driver, true), 0);
    EXPECT_EQ(reef::GLResources::contextsReplaced(), replaced + 2);
    EXPECT_EQ(reef::AppRunner::current()->contextsLost(), 2u);

    // The board takes new paint over the old (its right half now) and counts
    // all of it as painted.
    paintOver(driver, ITEM_TYPE_TOOL_22, {foundation.front()}, 28);
    driver.wait(1);
    EXPECT_TRUE(foundation.front()->getCurrMonsterGraphicsNotZeroPixel());
    EXPECT_GT(differingPixels(painted, lastFrame(driver)), 0) << "new paint shows";
    EXPECT_TRUE(reef::errorLines().empty()) << reef::errorLines().front();
  });
}

// Every screen of the whole game, each time the context lost and the screen
// compared; the playthrough goes on on the new context. In the foreground:
// some screens are shot with a finger on a tool, and going to the background
// cancels that touch (the tool drops), which rightly changes the frame.
TEST_F(Playthrough, EveryScreenDrawsTheSameAfterALostContext) {
  std::vector<std::string> screens, differing;
  setLog(dataDir() + "/steps.log");
  setShotObserver([&](reef::AutomationDriver& driver, const std::string& name) {
    const int pixels = differingAfterALostContext(driver, false);
    screens.push_back(name);
    if (pixels != 0) differing.push_back(name + " (" + std::to_string(pixels) + " pixels)");
  });
  play([&](reef::AutomationDriver& driver) { playFrom(driver, 0, static_cast<int>(steps().size())); });
  setShotObserver(nullptr);
  EXPECT_GE(screens.size(), 30u) << "every screen of the game";
  EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
  EXPECT_EQ(log().nextStep(), static_cast<int>(steps().size())) << "every step ended";
}

}  // namespace
}  // namespace scenario
