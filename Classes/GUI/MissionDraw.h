// The customer's request at the hub: which customer (0-2) comes, to which
// room (spa, makeup or dress) and for which sub-menu entry. Each part of a
// new mission differs from the one before; the entry is drawn from the
// customer's pool for that room, each id as often as its Weight.
//
//   const Mission next = MissionDraw::next(*player, {player->customerId, player->missionRoom,
//                                                    player->missionItemId});
#pragma once

#include <vector>

class Player;

struct Mission {
  int customer = -1;
  int room = -1;
  int item = -1;  // -1: the pool gives no entry other than the last one
};

class MissionDraw {
 public:
  static constexpr int kCustomerCount = 3;
  static constexpr int kRoomCount = 3;

  static Mission next(const Player& player, const Mission& previous);
  // The pool of `customer` for `room`, each id repeated Weight times.
  static std::vector<int> weightedPool(const Player& player, int customer, int room);
};
