// The house shop's rules over the player profile, apart from its cards and
// animations: which of the seven houses may be moved into, which is for
// sale, and the two changes the shop makes (buying a house with gold,
// moving into an owned one). Every change is one write of the profile.
//
//   switch (HouseShop::choose(*player, id)) {
//     case HouseShop::Choice::MoveIn: HouseShop::moveIn(*player, id); ...
//     case HouseShop::Choice::AskToBuy: ... the buy tip, then HouseShop::buy(*player, id)
//   }
#pragma once

#include <array>

class ItemSubMenu;
class Player;

class HouseShop {
 public:
  // The houses in shop order; the first is every player's start.
  static constexpr std::array<int, 7> kHouseIds = {174, 175, 176, 177, 178, 179, 180};
  static constexpr int kFirstHouse = 174;
  static constexpr int kGivenHouse = 175;  // the first photo's reward
  // The entries' "Lock" for houses.
  static constexpr int kLockGiven = -1;
  static constexpr int kLockGold = 2;
  static constexpr int kLockUnavailable = 3;

  // How a house's card looks.
  enum class Card {
    Open,         // free or owned: it can be moved into
    ForSale,      // locked, with its price
    NotYetGiven,  // locked, without a price: a reward to come
    Unavailable,  // covered, takes no touches
  };
  // What a tap on a house's card leads to.
  enum class Choice { MoveIn, AlreadyHome, AskToBuy, ShowUnlockTip, Nothing };

  static bool isHouse(int id);
  // The house's record; none (logged, unless the configuration did not load
  // at all) for an id that is not a configured house.
  static const ItemSubMenu* record(const Player& player, int id);
  static Card card(const Player& player, int id);
  static Choice choose(const Player& player, int id);
  // Spends the house's price and owns it in one write; false when the gold
  // is short, the house is owned or it is not for sale.
  static bool buy(Player& player, int id);
  // Moves into a house the player may live in; false for any other.
  static bool moveIn(Player& player, int id);
};
