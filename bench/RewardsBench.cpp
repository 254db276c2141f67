// Frame cost of the rewards on screen: the house hub counting a 45-gold
// lucky-draw prize in (30 coins flying into the menu bar's counter, the
// +N count, the blocking mask), in the real game, headless on Mesa. Figures:
// the main thread's CPU time per frame and the draw calls of the last frame.
#include <benchmark/benchmark.h>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/UILuckyForm.h"
#include "GameRun.h"
#include "Support/Notifications.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"

namespace {

// Frames of the 3.5 s it takes the hub to count a gold prize in.
void HubGoldPrizeFrame(benchmark::State& state) {
  const bool started = bench::playGame(640, 960, [&state](reef::AutomationDriver& driver) {
    bench::enterTheHub(driver);
    // As the lucky draw does: the prize saved at the tap, announced 9 s later.
    EntityMgr::instance()->getPlayer()->earnGold(45);
    notify::post(notify::kGoldPrizeWon, reef::TextObject::create("45"));
    bench::measureFrames(state, driver);
  });
  if (!started) state.SkipWithError("the game did not start");
}
BENCHMARK(HubGoldPrizeFrame)->Iterations(210)->Unit(benchmark::kMillisecond);

}  // namespace
