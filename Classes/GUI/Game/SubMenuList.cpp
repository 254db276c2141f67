/*
 * Builds and maintains the scrolling list of a tool's variants and decides what unlocking one
 * takes. Entries carry their sub-menu id as tag and their badge under kBadgeTag, and the refresh
 * and clear methods find both again through these tags instead of keeping pointers. Lock kinds
 * come from the sub-menu records, ownership and watched videos from the profile. Without a profile
 * there are no records, so no entry gets a badge and unlockNeeded answers kOpen.
 */
#include "GUI/Game/SubMenuList.h"

#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Player.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace {

constexpr float kListScrollSeconds = 0.5f;
constexpr int kVideoLock = 1;
constexpr int kGoldLock = 2;

// Null when the profile, its list or the record is absent; callers treat that as an entry without
// a lock.
const ItemSubMenu* recordOf(const Player* profile, int id) {
  return profile && profile->getItemSubMenuList() ? profile->getItemSubMenuList()->getItemSubMenuByID(id)
                                                  : nullptr;
}

}  // namespace

const ItemSubMenu* SubMenuList::record(int subMenuId) const { return recordOf(profile_, subMenuId); }

bool SubMenuList::owned(int subMenuId) const {
  return profile_ && profile_->GetSubMenuItemStatusByID(subMenuId);
}

bool SubMenuList::videoUnlocked(int subMenuId) const {
  return profile_ && profile_->GetVideoSubMenuItemStatusByID(subMenuId);
}

// An unowned video entry not yet watched gives kVideo while a video is ready and kBuyTip
// otherwise; an unowned gold entry gives kBuyTip either way.
SubMenuList::Unlock SubMenuList::unlockNeeded(const Player* profile, int subMenuId, bool videoReady) {
  const ItemSubMenu* entry = recordOf(profile, subMenuId);
  // Past this line the profile is not null, since a record can only come from one.
  if (!entry || (entry->lock != kVideoLock && entry->lock != kGoldLock)) return Unlock::kOpen;
  if (profile->GetSubMenuItemStatusByID(subMenuId)) return Unlock::kOpen;
  // A video once watched keeps its entry open, even while no video can be played now.
  if (entry->lock == kVideoLock && profile->GetVideoSubMenuItemStatusByID(subMenuId)) return Unlock::kOpen;
  return entry->lock == kVideoLock && videoReady ? Unlock::kVideo : Unlock::kBuyTip;
}

// Positions are fractions of the entry's size: on a 100 by 100 entry the film sits at (50, 10) and
// the padlock at (80, 20).
void SubMenuList::addBadge(reef::ui::Widget* entry, bool video) {
  reef::ui::ImageView* badge = reef::ui::ImageView::create(video ? kVideoBadgeImage : kLockBadgeImage);
  if (!badge) return;
  const reef::Size size = entry->getContentSize();
  if (video) {
    badge->setPosition(size.width * 0.5f, size.height * 0.1f);
    badge->setScale(0.8f);
  } else {
    badge->setPosition(size.width * 0.8f, size.height * 0.2f);
    badge->setScale(0.5f);
  }
  badge->setTag(kBadgeTag);
  entry->addChild(badge);
}

void SubMenuList::fill(const std::vector<int>& subMenuIds, reef::ui::Widget& templ, float gap,
                       const TouchHandler& onTouch) {
  list_->removeAllChildren(true);
  templ.setVisible(true);
  // The template lies under another parent than the entries, so its position goes through world
  // space; only x is used.
  const reef::Vec2 world =
      templ.getParent() ? templ.getParent()->convertToWorldSpace(templ.getPosition()) : templ.getPosition();
  const float x0 = list_->convertToNodeSpace(world).x;
  const float h = templ.getContentSize().height;
  // Five entries of height 80 with gap 10 need 10 + 90 * 5 = 460. In a list 300 high the first
  // centre is at 410 and the last at 50, leaving one gap below it. Two entries need only 190, so
  // they hang from the list's top at 300 instead.
  const float total = gap + (gap + h) * static_cast<float>(subMenuIds.size());
  const float listHeight = list_->getContentSize().height;
  const float top = listHeight < total ? total : listHeight;

  float y = top - h * 0.5f - gap;
  for (size_t i = 0; i < subMenuIds.size(); ++i) {
    const int id = subMenuIds[i];
    // Steps down before the icon is created, so an icon that fails to load leaves its place empty
    // and the others keep theirs.
    if (i > 0) y -= h + gap;
    reef::ui::ImageView* entry = reef::ui::ImageView::create(profile_ ? profile_->getIconResByID(id) : "");
    if (!entry) continue;
    entry->setPosition(x0, y);
    entry->setVisible(true);
    entry->setTouchEnabled(true);
    entry->setTag(id);
    entry->addTouchEventListener(onTouch);
    list_->addChild(entry);
    const ItemSubMenu* entryRecord = record(id);
    if (!entryRecord) continue;
    if (entryRecord->lock == kGoldLock && !owned(id)) {
      addBadge(entry, false);
    } else if (entryRecord->lock == kVideoLock && !videoUnlocked(id) && !owned(id)) {
      addBadge(entry, videoReady_);
    }
  }
  list_->setInnerContainerSize({list_->getInnerContainerSize().width, total});
  // Starting from the bottom makes the scroll run past the whole list before it rests on the first
  // entry.
  list_->jumpToBottom();
  list_->scrollToTop(kListScrollSeconds, false);
  templ.setVisible(false);
}

// Touches only entries that already have a badge. videoReady_ is fixed at construction, so showing
// a changed video state takes a new SubMenuList.
void SubMenuList::refreshVideoBadges(const std::vector<int>& subMenuIds) {
  for (int id : subMenuIds) {
    auto* entry = dynamic_cast<reef::ui::Widget*>(list_->getChildByTag(id));
    reef::Node* badge = entry ? entry->getChildByTag(kBadgeTag) : nullptr;
    const ItemSubMenu* entryRecord = record(id);
    if (!badge || !entryRecord || entryRecord->lock != kVideoLock) continue;
    // Removed before a new one is added, as two children under kBadgeTag would make the lookup
    // ambiguous.
    badge->removeFromParent(true);
    if (!videoUnlocked(id) && !owned(id)) addBadge(entry, videoReady_);
  }
}

void SubMenuList::clearBadge(int subMenuId) {
  if (subMenuId <= 0) return;
  reef::Node* entry = list_->getChildByTag(subMenuId);
  reef::Node* badge = entry ? entry->getChildByTag(kBadgeTag) : nullptr;
  if (!badge) return;
  // The hidden badge stays under its tag, so refreshVideoBadges can still find and replace it.
  badge->setVisible(false);
  badge->removeAllChildren(true);
}
