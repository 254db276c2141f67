/*
 * Draws the next customer request in three dependent steps: a customer, a room, then an item from
 * the pool those two select. Each step rejects the previous mission's value and draws again. The
 * weighted list is rebuilt from the player's data on each call, so no state is kept here.
 */
#include "GUI/MissionDraw.h"

#include <algorithm>

#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "Entity/RandomData.h"
#include "Entity/RandomDataList.h"
#include "Support/SupRandom.h"
#include "base/Log.h"

namespace {

// Uniform in [0, count) and different from `previous` (count > 1).
int drawOtherThan(int count, int previous) {
  // Redrawing keeps the remaining values equally likely: with count 3 and previous 1, the result
  // is 0 or 2. A previous of -1 excludes nothing.
  for (;;) {
    const int drawn = sup::SupRandom::between(0, count - 1);
    if (drawn != previous) return drawn;
  }
}

}  // namespace

std::vector<int> MissionDraw::weightedPool(const Player& player, int customer, int room) {
  std::vector<int> weighted;
  const RandomDataList* pools = player.getRandomDataList();
  const RandomData* record = pools ? pools->getRandomDataByID(customer) : nullptr;
  const ItemSubMenuList* entries = player.getItemSubMenuList();
  if (!record || !entries) return weighted;
  // Any room other than 0 or 1 falls through to the dress pool.
  const std::vector<int>& pool = room == 0   ? record->spaPool
                                 : room == 1 ? record->makeupPool
                                             : record->dressPool;
  for (int id : pool) {
    const ItemSubMenu* entry = entries->getItemSubMenuByID(id);
    // Ids 5 and 7 with weights 2 and 1 give {5, 5, 7}. An id without an entry, or with a weight of
    // 0 or less, adds nothing.
    for (int i = 0; entry && i < entry->weight; ++i) weighted.push_back(id);
  }
  REEF_LOG_DEBUG("isize = %zu\n", weighted.size());
  return weighted;
}

Mission MissionDraw::next(const Player& player, const Mission& previous) {
  Mission mission;
  mission.customer = drawOtherThan(kCustomerCount, previous.customer);
  mission.room = drawOtherThan(kRoomCount, previous.room);
  const std::vector<int> weighted = weightedPool(player, mission.customer, mission.room);
  // Drawing until the id differs would never end on a pool of the last id alone.
  if (std::none_of(weighted.begin(), weighted.end(), [&](int id) { return id != previous.item; })) {
    REEF_LOG_ERROR("mission: customer %d has no entry for room %d other than %d; no request this time",
                   mission.customer, mission.room, previous.item);
    return mission;
  }
  for (;;) {
    const int index = sup::SupRandom::between(0, static_cast<int>(weighted.size()) - 1);
    REEF_LOG_DEBUG("index = %d\n", index);
    if (weighted[index] != previous.item) {
      mission.item = weighted[index];
      return mission;
    }
  }
}
