// The shared, read-only description of a skeleton loaded from its files:
// bones, slots, skins, events and animations, with the atlas they use.
// Many Skeleton instances can share one SkeletonData.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/Animation.h"
#include "anim/Atlas.h"
#include "anim/EventData.h"
#include "anim/Skin.h"
#include "base/Math.h"

namespace reef {

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;
  float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color4F color;
  BlendMode blend = BlendMode::Normal;
};

class SkeletonData {
 public:
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::unique_ptr<Skin>> skins;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;
  std::unique_ptr<Atlas> atlas;

  int findBoneIndex(const std::string& boneName) const;
  int findSlotIndex(const std::string& slotName) const;
  const Skin* findSkin(const std::string& skinName) const;
  const Skin* defaultSkin() const { return findSkin("default"); }
  const EventData* findEvent(const std::string& eventName) const;
  const Animation* findAnimation(const std::string& animationName) const;
};

}  // namespace reef
