// The sub-menu of a tool's variants in the play form's scroll view: one
// entry per sub-menu id, tagged with its id, each carrying the badge its
// unlock asks for (a padlock for gold, a film while a video can be played),
// and the rule that says whether an entry may be used at once.
//
//   SubMenuList list(scrollView, player, SupSDK::instance()->canPlayVideo());
//   list.fill(ids, *templateImage, gap, onEntryTouched);
//   if (SubMenuList::unlockNeeded(player, id, videoReady) == SubMenuList::Unlock::kOpen) ...
#pragma once

#include <functional>
#include <vector>

#include "ui/Widget.h"

namespace reef::ui {
class ScrollView;
}

class Player;
class ItemSubMenu;

class SubMenuList {
 public:
  static constexpr int kBadgeTag = 30000;
  static constexpr const char* kLockBadgeImage = "res/common/commonl_button_suo.png";
  static constexpr const char* kVideoBadgeImage = "res/common/commonl_button_shipin.png";

  // What using an entry takes first.
  enum class Unlock { kOpen, kBuyTip, kVideo };

  using TouchHandler = std::function<void(reef::Ref*, reef::ui::Widget::TouchEventType)>;

  // `videoReady`: a rewarded video can be played now (the badges show a film).
  SubMenuList(reef::ui::ScrollView* list, const Player* profile, bool videoReady)
      : list_(list), profile_(profile), videoReady_(videoReady) {}

  // Entries (icons) from the top, `gap` apart and left-aligned with the
  // layout's template entry; the list scrolls to show the first one.
  void fill(const std::vector<int>& subMenuIds, reef::ui::Widget& templ, float gap,
            const TouchHandler& onTouch);
  // The video badges of `subMenuIds` anew.
  void refreshVideoBadges(const std::vector<int>& subMenuIds);
  // Hides and empties the badge of an entry that was unlocked.
  void clearBadge(int subMenuId);

  // Entries that are free, owned or unlocked by a video watched in this run
  // are open; a video entry asks for the video while one can be played and
  // for its gold price otherwise.
  static Unlock unlockNeeded(const Player* profile, int subMenuId, bool videoReady);
  static void addBadge(reef::ui::Widget* entry, bool video);

 private:
  const ItemSubMenu* record(int subMenuId) const;
  bool owned(int subMenuId) const;
  bool videoUnlocked(int subMenuId) const;

  reef::ui::ScrollView* list_;
  const Player* profile_;
  bool videoReady_;
};
