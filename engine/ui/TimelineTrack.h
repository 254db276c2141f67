// One keyframed property of one node in a layout file's timeline.
//
// Keyframes sit on whole frames (60 per second) in ascending order. Between
// two keyframes the value moves along the first one's easing curve; before
// the first keyframe the first value holds, after the last the last value.
// Visibility and pictures change in steps: the latest keyframe at or before
// the frame wins.
#pragma once

#include <string>
#include <vector>

#include "base/Math.h"
#include "ui/EasingCurve.h"
#include "ui/Widget.h"

namespace reef::ui {

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Color, Image };

struct TimelineKeyframe {
  int frame = 0;
  EasingCurve easing = EasingCurve::Linear;
  // The value, by property: position and scale use `vector`, rotation and
  // opacity `number`, visibility `flag`, colour `color`, pictures `image`.
  Vec2 vector;
  float number = 0;
  bool flag = true;
  Color3B color;
  std::string image;
  TextureResType imageType = TextureResType::File;
};

class TimelineTrack {
 public:
  // `targetPath` names the nodes from the layout root down to the target
  // (empty: the node the timeline runs on); `targetName` is the target's own
  // name, used when the path does not lead anywhere.
  TimelineTrack(std::vector<std::string> targetPath, std::string targetName, TimelineProperty property,
                std::vector<TimelineKeyframe> keyframes);

  const std::vector<std::string>& targetPath() const { return targetPath_; }
  const std::string& targetName() const { return targetName_; }
  TimelineProperty property() const { return property_; }
  const std::vector<TimelineKeyframe>& keyframes() const { return keyframes_; }
  int lastFrame() const;

  // The node the track drives under `root`, or none.
  Node* resolveTarget(Node* root) const;

  // Sets the property of `node` for `frame`. Stepped properties are only set
  // when their keyframe differs from `appliedStep` (updated), or when `force`.
  void apply(Node* node, double frame, int& appliedStep, bool force) const;

 private:
  // The index of the last keyframe at or before `frame`, or -1.
  int keyframeAtOrBefore(double frame) const;

  std::vector<std::string> targetPath_;
  std::string targetName_;
  TimelineProperty property_;
  std::vector<TimelineKeyframe> keyframes_;
};

}  // namespace reef::ui
