/*
 * Derives each answer from the configured lock and the profile's owned mark. card joins the two,
 * choose turns its result into an action, and buy and moveIn ask again before they write, so a
 * stale tap or notification changes nothing.
 */
#include "GUI/HouseShop.h"

#include <algorithm>

#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "base/Log.h"

bool HouseShop::isHouse(int id) {
  return std::find(kHouseIds.begin(), kHouseIds.end(), id) != kHouseIds.end();
}

const ItemSubMenu* HouseShop::record(const Player& player, int id) {
  const ItemSubMenuList* list = player.getItemSubMenuList();
  // The id is tested against kHouseIds first, so an entry of the same list that is no house counts
  // as missing.
  const ItemSubMenu* entry = isHouse(id) && list ? list->getItemSubMenuByID(id) : nullptr;
  // An empty list is a configuration file that did not load, which its loader has said.
  if (!entry && (!list || list->count() > 0)) REEF_LOG_ERROR("HouseShop: %d is not a configured house", id);
  return entry;
}

HouseShop::Card HouseShop::card(const Player& player, int id) {
  const ItemSubMenu* entry = record(player, id);
  if (!entry) return Card::Unavailable;
  const bool owned = player.GetSubMenuItemStatusByID(id);
  switch (entry->lock) {
    case kLockUnavailable:
      return Card::Unavailable;
    case kLockGold:
      return owned ? Card::Open : Card::ForSale;
    case kLockGiven:
      return owned ? Card::Open : Card::NotYetGiven;
    // Any other lock value means a free house, open without an owned mark.
    default:
      return Card::Open;
  }
}

HouseShop::Choice HouseShop::choose(const Player& player, int id) {
  switch (card(player, id)) {
    case Card::Open:
      return id == player.currHouseId ? Choice::AlreadyHome : Choice::MoveIn;
    case Card::ForSale:
      return Choice::AskToBuy;
    case Card::NotYetGiven:
      return Choice::ShowUnlockTip;
    case Card::Unavailable:
      break;
  }
  return Choice::Nothing;
}

bool HouseShop::buy(Player& player, int id) {
  if (card(player, id) != Card::ForSale) return false;
  // ForSale implies a record, so the price can be read without another check.
  return player.buySubMenuItem(id, record(player, id)->price);
}

bool HouseShop::moveIn(Player& player, int id) {
  if (choose(player, id) != Choice::MoveIn) return false;
  player.saveCurrHouseID(id);
  return true;
}
