/*
 * Picks a chest's prize and, as a separate step, pays it out. next chooses between the first draw,
 * which looks for an item still to be won, and the ordinary one, which picks at random; both fall
 * back to gold when there is no item to give. Drawing does not touch the player's gold or items,
 * so the result has to be passed to award.
 */
#include "GUI/LuckyDraw.h"

#include <cstdlib>

#include "Entity/Lucky.h"
#include "Entity/LuckyList.h"
#include "Entity/Player.h"
#include "Entity/RandomData.h"
#include "Entity/RandomDataList.h"
#include "Support/SupRandom.h"
#include "base/Log.h"
#include "base/SettingsStore.h"

namespace {

reef::SettingsStore& store() { return reef::SettingsStore::instance(); }

}  // namespace

LuckyPrize LuckyDraw::gold(int amount) {
  LuckyPrize prize;
  prize.kind = LuckyPrize::kGold;
  prize.value = amount;
  return prize;
}

// Only the size of the pool counts: it sets the range of Lucky ids to draw from, which start at 1.
int LuckyDraw::poolSize() const {
  const RandomDataList* lists = player_.getRandomDataList();
  const RandomData* pools = lists ? lists->getRandomDataByID(0) : nullptr;
  if (!pools || pools->luckyPool.empty()) {
    REEF_LOG_ERROR("lucky draw: RandomData 0 has no LuckyPool; every chest holds gold");
    return 0;
  }
  return static_cast<int>(pools->luckyPool.size());
}

// An item counts as taken when it is owned, however it was obtained, or when its Lucky id is
// already marked as won.
bool LuckyDraw::isTaken(int luckyId, int entry) const {
  return player_.GetSubMenuItemStatusByID(entry) || player_.readLuckyID(luckyId) != 0;
}

LuckyPrize LuckyDraw::prizeOf(int luckyId) const {
  const LuckyList* list = player_.getLuckyList();
  const Lucky* record = list ? list->getLuckyByID(luckyId) : nullptr;
  if (!record) {
    REEF_LOG_ERROR("lucky draw: no Lucky record %d; the chest holds gold", luckyId);
    return gold(sup::SupRandom::between(kGoldLow, kGoldHigh));
  }
  if (isTaken(luckyId, record->itemSubId)) return gold(sup::SupRandom::between(kGoldLow, kGoldHigh));
  LuckyPrize prize;
  prize.kind = LuckyPrize::kItem;
  prize.value = record->itemSubId;
  prize.luckyId = luckyId;
  return prize;
}

// With a RAND_MAX of 2147483647, r runs from 0 to 98, so the four bands hold 5, 10, 20 and 64 of
// 99 values. A rand() of 1073741824 gives 49.5, cut to 49, and so the lowest tier.
int LuckyDraw::tieredGold() {
  const int r = static_cast<int>(static_cast<double>(std::rand()) / 2147483648.0 * 99);
  if (r < 5) return sup::SupRandom::between(150, 300);
  if (r < 15) return sup::SupRandom::between(100, 150);
  if (r < 35) return sup::SupRandom::between(70, 100);
  return sup::SupRandom::between(kGoldLow, kGoldHigh);
}

LuckyPrize LuckyDraw::next() {
  if (!store().getBool(Player::kLuckyOneKey, false)) return firstDraw();
  return ordinaryDraw();
}

LuckyPrize LuckyDraw::ordinaryDraw() const {
  // From this count on no item is drawn, and gold comes from the tiers instead of the plain range.
  if (store().getInteger(Player::kLuckyCountKey, 0) >= kAllWonCount) return gold(tieredGold());
  const int n = poolSize();
  if (n == 0) return gold(sup::SupRandom::between(kGoldLow, kGoldHigh));
  return prizeOf(sup::SupRandom::between(1, n));
}

// Takes the lowest id whose item is not taken, not a random one. The prize starts as gold and
// stays so if the loop finds nothing; the first draw is used up either way.
LuckyPrize LuckyDraw::firstDraw() {
  const int n = poolSize();
  LuckyPrize prize = gold(sup::SupRandom::between(kGoldLow, kGoldHigh));
  const LuckyList* list = player_.getLuckyList();
  for (int id = 1; id < n; ++id) {
    const Lucky* record = list ? list->getLuckyByID(id) : nullptr;
    if (record && !isTaken(id, record->itemSubId)) {
      prize.kind = LuckyPrize::kItem;
      prize.value = record->itemSubId;
      prize.luckyId = id;
      break;
    }
  }
  // Staged: the award's flush writes it with the prize, so a kill cannot
  // leave the first draw spent without its prize.
  store().setBool(Player::kLuckyOneKey, true);
  return prize;
}

void LuckyDraw::award(const LuckyPrize& prize) {
  if (prize.kind == LuckyPrize::kGold) {
    player_.earnGold(prize.value);
    return;
  }
  player_.grantSubMenuItem(prize.value);
  // The id is saved only for a prize that came from a Lucky record, and isTaken then turns later
  // draws of it into gold.
  if (prize.luckyId > 0) player_.saveLuckyID(prize.luckyId);
}
