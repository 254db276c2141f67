/*
 * Finds parts of a skeleton by name with a linear search from the front. Bones and slots are
 * reported as positions, which other data uses to refer to them, and the rest as pointers that
 * stay owned by the SkeletonData.
 */
#include "anim/SkeletonData.h"

#include <algorithm>

namespace reef {
namespace {

// Returns the position of the first match, or -1: in {"root", "arm"}, "arm" gives 1. With
// duplicate names the earlier item wins.
template <typename Items, typename Name>
int indexByName(const Items& items, const std::string& wanted, Name nameOf) {
  const auto found =
      std::find_if(items.begin(), items.end(), [&](const auto& item) { return nameOf(item) == wanted; });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

}  // namespace

int SkeletonData::findBoneIndex(const std::string& boneName) const {
  // The explicit reference type matters: without it the lambda would return a copy of each name
  // compared.
  return indexByName(bones, boneName, [](const BoneData& bone) -> const std::string& { return bone.name; });
}

int SkeletonData::findSlotIndex(const std::string& slotName) const {
  return indexByName(slots, slotName, [](const SlotData& slot) -> const std::string& { return slot.name; });
}

const Skin* SkeletonData::findSkin(const std::string& skinName) const {
  const int index =
      indexByName(skins, skinName, [](const auto& skin) -> const std::string& { return skin->name(); });
  return index < 0 ? nullptr : skins[index].get();
}

const EventData* SkeletonData::findEvent(const std::string& eventName) const {
  const int index =
      indexByName(events, eventName, [](const auto& event) -> const std::string& { return event->name; });
  return index < 0 ? nullptr : events[index].get();
}

const Animation* SkeletonData::findAnimation(const std::string& animationName) const {
  const int index = indexByName(animations, animationName, [](const auto& animation) -> const std::string& {
    return animation->name();
  });
  return index < 0 ? nullptr : animations[index].get();
}

}  // namespace reef
