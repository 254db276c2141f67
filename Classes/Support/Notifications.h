// The names of the game's notifications, one constant each, and the calls
// that post and observe them. They take a `notify::Name`, never raw text, so
// a name that is renamed or removed fails to compile wherever it is still
// posted or observed.
//
// Usage:
//   notify::observe(this, notify::kRefreshBuilding, [this](reef::Ref*) { redraw(); });
//   notify::post(notify::kItemBought, reef::IntegerObject::create(id));
//   reef::NotificationCenter::instance().removeAllObservers(this);  // in the destructor
#pragma once

#include <cstddef>
#include <utility>

#include "base/NotificationCenter.h"

namespace notify {

class Name {
 public:
  explicit constexpr Name(const char* text) : text_(text) {}
  constexpr const char* text() const { return text_; }

 private:
  const char* text_;
};

// Host bridge, a rewarded video of kind "ItemVideo" watched; text object: its parameter.
inline constexpr Name kWatchVideo{"ENotify_Finish_WatchVideo"};
// Host bridge, a gift video of kind "BaoXiang" watched; text object: its parameter.
inline constexpr Name kWatchVideoGift{"ENotify_Finish_WatchVideoBaoXiang"};
// Well-done popup's next button: the room ends and shows its result.
inline constexpr Name kRoomResult{"ENotify_Jiesuan_Form"};
// Buy tip, a gold purchase confirmed with enough gold; integer object: the sub-menu id.
inline constexpr Name kItemBought{"ENotify_AFTERBUYITEMSUCCESSFUNC"};
// Buy tip (no, or too little gold) and the congratulation when it closes.
inline constexpr Name kReopenHouseShop{"ENotify_Reopenhouseselect"};
// House shop, after a house change: the hub redraws its house.
inline constexpr Name kRefreshBuilding{"ENotify_Refreshbuilding"};
// Video popup, a video asked for and none can be played.
inline constexpr Name kNoVideo{"UPDATE_FREE"};
// Video popup, the gift video starts in a room: the menu bar's gift box goes.
inline constexpr Name kGiftVideoInRoom{"HIDEBAOXIANG"};
// Video popup, the gift video starts outside a room: the hub's gift box goes.
inline constexpr Name kGiftVideoInHub{"SELECTBAO"};
// Lucky draw, an item prize won outside a room; text object: the sub-menu id.
inline constexpr Name kItemPrizeWon{"Daoju_lucky"};
// Lucky draw, a gold prize won; text object: the gold.
inline constexpr Name kGoldPrizeWon{"Glob_lucky"};
// House hub, an item prize starts flying: the lucky draw closes.
inline constexpr Name kRemoveLuckyDraw{"REMOVE_LUCKY"};
// Player profile, its total gold changed; integer object: the new total.
inline constexpr Name kGoldChanged{"ENotify_GoldChanged"};

inline void post(Name name, reef::Ref* object = nullptr) {
  reef::NotificationCenter::instance().post(name.text(), object);
}

inline void observe(reef::Ref* target, Name name, reef::NotificationCenter::Handler handler) {
  reef::NotificationCenter::instance().addObserver(target, name.text(), std::move(handler));
}

inline size_t observerCount(Name name) {
  return reef::NotificationCenter::instance().observerCount(name.text());
}

}  // namespace notify
