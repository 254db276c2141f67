/*
 * Keeps the house's doors and curtains in two vectors indexed by room id, and changes their
 * pictures as rooms are locked, opened or chosen. find has to run first: until then each door is
 * null and the other methods leave it alone. addCurtain then covers a locked door, and open takes
 * the curtain away again. The lock itself lives in the saved settings, which are only read here.
 */
#include "GUI/HouseDoors.h"

#include "GUI/Game/RoomTable.h"
#include "actions/DelayTime.h"
#include "actions/RemoveSelf.h"
#include "actions/Sequence.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "base/Log.h"
#include "base/SettingsStore.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"

namespace {

// Seconds from the start of the opening until the curtain is removed; an opening animation that
// runs longer would be cut off.
constexpr float kCurtainOpenTime = 1.0f;

// Gives null for an id that is no room or lies past the vector's end: with 8 entries, room 8
// yields null. Callers therefore need only one check.
template <typename T>
T* byRoom(const std::vector<T*>& nodes, int room) {
  return isRoom(room) && room < static_cast<int>(nodes.size()) ? nodes[room] : nullptr;
}

reef::Vec2 middleOf(reef::Node* node) {
  const reef::Size size = node->getContentSize();
  return {size.width * 0.5f, size.height * 0.5f};
}

}  // namespace

HouseDoors::HouseDoors() : doors_(roomTable().size()), curtains_(roomTable().size()) {}

// A room without a lock key is open from the start. With a key, a setting that was never saved
// reads as false, so the room counts as locked.
bool HouseDoors::isLocked(int room) {
  const RoomEntry* row = roomEntry(room);
  if (!row) return true;
  return row->lockKey && !reef::SettingsStore::instance().getBool(row->lockKey, false);
}

std::vector<std::string> HouseDoors::pictures() {
  std::vector<std::string> pictures;
  for (const RoomEntry* row : roomsWithDoors()) {
    for (const char* picture : {row->door.open, row->door.pressed, row->door.locked}) {
      if (picture) pictures.emplace_back(picture);
    }
  }
  return pictures;
}

void HouseDoors::find(reef::Node* root, const char* layoutFile, const TouchHandler& onTouch) {
  for (const RoomEntry* row : roomsWithDoors()) {
    const int room = row->room;
    auto* door = dynamic_cast<reef::ui::ImageView*>(reef::ui::seekNodeByName(root, row->door.widget));
    // Stored even when null, so the slot never keeps a door from an earlier root.
    doors_[room] = door;
    if (!door) {
      REEF_LOG_ERROR("%s has no node %s", layoutFile, row->door.widget);
      continue;
    }
    door->setTouchEnabled(true);
    // Each listener holds its own copy of the handler and the room id, so the caller's handler may
    // be a temporary.
    door->addTouchEventListener([onTouch, room](reef::Ref* sender, reef::ui::Widget::TouchEventType type) {
      onTouch(room, sender, type);
    });
  }
}

void HouseDoors::addCurtain(int room) {
  reef::ui::ImageView* door = byRoom(doors_, room);
  if (!door) return;
  const RoomEntry* row = roomEntry(room);
  if (row->door.locked) door->loadTexture(row->door.locked);
  auto* curtain = reef::SkeletonAnimation::create(kCurtainSkeleton, kCurtainAtlas, 1.0f);
  if (!curtain) return;
  curtain->setAnimation(0, kCurtainLocked, true);
  curtain->setPosition(middleOf(door));
  if (row->door.curtainMirrored) curtain->setScaleX(-1);
  door->addChild(curtain);
  curtains_[room] = curtain;
}

void HouseDoors::open(int room) {
  if (reef::SkeletonAnimation* curtain = byRoom(curtains_, room)) {
    curtain->setAnimation(0, kCurtainOpening, false);
    // Gone once it has opened: nothing is left to draw over the door.
    curtain->runAction(
        reef::Sequence::create(reef::DelayTime::create(kCurtainOpenTime), reef::RemoveSelf::create()));
    // Forgotten at once, though it stays visible until the delay ends, so a second call cannot
    // reach a curtain about to be removed.
    curtains_[room] = nullptr;
  }
  reef::ui::ImageView* door = byRoom(doors_, room);
  if (!door) return;
  door->loadTexture(roomEntry(room)->door.open);
  if (auto* sparkle = reef::ParticleSystem::create(kUnlockSparkle)) {
    sparkle->setPosition(middleOf(door));
    sparkle->setAutoRemoveOnFinish(true);
    door->addChild(sparkle, kSparkleOrder);
  }
}

void HouseDoors::openLockedBy(const char* lockKey) {
  for (const RoomEntry* row : roomsWithDoors()) {
    // Compares the text, not the pointers. Several rooms may share a key, and all of them open.
    if (row->lockKey && std::string(row->lockKey) == lockKey) open(row->room);
  }
}

void HouseDoors::showChosen(int room) {
  if (reef::ui::ImageView* door = byRoom(doors_, room)) door->loadTexture(roomEntry(room)->door.pressed);
}

reef::ui::ImageView* HouseDoors::door(int room) const { return byRoom(doors_, room); }

reef::SkeletonAnimation* HouseDoors::curtain(int room) const { return byRoom(curtains_, room); }
