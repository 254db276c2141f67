// The launch-time check of the saved values the game reads: each key the game
// owns must hold its type and lie in its range. A bad value is logged once by
// key and removed, so it reads as its default; every other value stays.
#pragma once

class ItemSubMenuList;

namespace saved_values {

// Checks every saved key against its rule (house ids against `entries`);
// the number of values removed. Flushes once when any went.
int dropBadValues(const ItemSubMenuList* entries);

}  // namespace saved_values
