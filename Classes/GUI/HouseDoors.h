// The room doors of the hub's house ("house.csb"), one for each room of the
// room table that has a door: their open, chosen and locked pictures, the
// curtain over a locked door and its opening. A door is locked while its
// room's saved unlock setting is false, read anew each time.
//
//   doors.find(root, [this](int room, reef::Ref* s, TouchType t) { onDoorTouched(room, s, t); });
//   if (HouseDoors::isLocked(ROOM_MAKEUP)) doors.addCurtain(ROOM_MAKEUP);
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/Widget.h"

namespace reef {
class SkeletonAnimation;
}
namespace reef::ui {
class ImageView;
}

class HouseDoors {
 public:
  static constexpr const char* kCurtainSkeleton = "res/house/lianzi.json";
  static constexpr const char* kCurtainAtlas = "res/house/lianzi.atlas";
  static constexpr const char* kCurtainLocked = "animation2";
  static constexpr const char* kCurtainOpening = "animation";
  static constexpr const char* kUnlockSparkle = "res/house/effect_fangjianjiesuo.plist";
  static constexpr int kSparkleOrder = 10;

  using TouchHandler = std::function<void(int room, reef::Ref*, reef::ui::Widget::TouchEventType)>;

  HouseDoors();

  // Each door of `root` by its widget name, touchable and handed `onTouch`;
  // a missing door is logged and left out.
  void find(reef::Node* root, const char* layoutFile, const TouchHandler& onTouch);
  // Locked behind its curtain, looping.
  void addCurtain(int room);
  // The curtain opens and goes, the door shows its open picture with a sparkle.
  void open(int room);
  // Every door that `lockKey` keeps shut opens.
  void openLockedBy(const char* lockKey);
  // The door swung open onto light: it is the chosen one.
  void showChosen(int room);

  // A room the table does not know is locked (it cannot be entered).
  static bool isLocked(int room);
  // Every face of the doors (open, chosen, locked), for preloading.
  static std::vector<std::string> pictures();

  // None for a room without a door.
  reef::ui::ImageView* door(int room) const;
  reef::SkeletonAnimation* curtain(int room) const;

 private:
  // By room id.
  std::vector<reef::ui::ImageView*> doors_;
  std::vector<reef::SkeletonAnimation*> curtains_;
};
