/*
 * Holds one property's keyframes in frame order and writes the value for a given frame to a node.
 * A caller first finds the node with resolveTarget and then calls apply for the frames it wants,
 * keeping the last applied step itself. Positions, numbers and colours are blended between two
 * keyframes, while visibility and pictures jump at a keyframe.
 */
#include "ui/TimelineTrack.h"

#include <algorithm>
#include <cmath>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace reef::ui {
namespace {

Node* childNamed(Node* node, const std::string& name) {
  // Layout files list a scroll view's children as its own; they live in its inner container.
  if (auto* view = dynamic_cast<ScrollView*>(node)) return view->getChildByName(name);
  return node->getChildByName(name);
}

// A button gets only its normal picture replaced. A node that is neither a button nor an image
// view is left as it is.
void applyImage(Node* node, const TimelineKeyframe& keyframe) {
  if (auto* button = dynamic_cast<Button*>(node)) {
    button->loadTextureNormal(keyframe.image, keyframe.imageType);
  } else if (auto* image = dynamic_cast<ImageView*>(node)) {
    image->loadTexture(keyframe.image, keyframe.imageType);
  }
}

// Clamping happens before the narrowing, which would otherwise turn 256 into 0. So 254.5 gives 255
// and -3 gives 0.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// The difference is computed as int, so a falling channel works: 200 to 100 at 0.25 gives 175.
uint8_t mixByte(uint8_t a, uint8_t b, float t) { return toByte(a + (b - a) * t); }

}  // namespace

TimelineTrack::TimelineTrack(std::vector<std::string> targetPath, std::string targetName,
                             TimelineProperty property, std::vector<TimelineKeyframe> keyframes)
    : targetPath_(std::move(targetPath)),
      targetName_(std::move(targetName)),
      property_(property),
      keyframes_(std::move(keyframes)) {
  // The lookups below need ascending frames. A stable sort keeps keyframes on the same frame in
  // their given order, so the last of them wins from that frame on.
  std::stable_sort(keyframes_.begin(), keyframes_.end(),
                   [](const TimelineKeyframe& a, const TimelineKeyframe& b) { return a.frame < b.frame; });
}

int TimelineTrack::lastFrame() const { return keyframes_.empty() ? 0 : keyframes_.back().frame; }

Node* TimelineTrack::resolveTarget(Node* root) const {
  if (!root) return nullptr;
  Node* node = root;
  for (const std::string& name : targetPath_) {
    node = childNamed(node, name);
    if (!node) break;
  }
  // An empty path has left node at root. Otherwise a break in the path leads to the search by
  // name.
  if (node) return node;
  if (targetName_.empty()) return nullptr;
  if (root->getName() == targetName_) return root;
  return root->findDescendantByName(targetName_);
}

// The small tolerance absorbs rounding in the frame: 9.9999999 already counts as frame 10.
int TimelineTrack::keyframeAtOrBefore(double frame) const {
  int index = -1;
  for (size_t i = 0; i < keyframes_.size() && keyframes_[i].frame <= frame + 1e-6; ++i) {
    index = static_cast<int>(i);
  }
  return index;
}

void TimelineTrack::apply(Node* node, double frame, int& appliedStep, bool force) const {
  if (!node || keyframes_.empty()) return;
  const int index = keyframeAtOrBefore(frame);

  if (property_ == TimelineProperty::Visible || property_ == TimelineProperty::Image) {
    // Before the first keyframe index is -1, and the first keyframe's value is used.
    const int step = std::max(index, 0);
    if (!force && step == appliedStep) return;
    appliedStep = step;
    if (property_ == TimelineProperty::Visible) {
      node->setVisible(keyframes_[step].flag);
    } else {
      applyImage(node, keyframes_[step]);
    }
    return;
  }

  // The pair of keyframes around the frame and the eased progress between them.
  const TimelineKeyframe& from = keyframes_[std::max(index, 0)];
  // Outside the keyframes both ends are the same one, so t stays 0 and its value holds.
  const TimelineKeyframe& to =
      index >= 0 && index + 1 < static_cast<int>(keyframes_.size()) ? keyframes_[index + 1] : from;
  float t = 0;
  if (&to != &from && to.frame > from.frame) {
    // With keyframes at 10 and 20, frame 15 gives a progress of 0.5 before easing.
    t = applyEasing(from.easing, static_cast<float>((frame - from.frame) / (to.frame - from.frame)));
  }
  switch (property_) {
    case TimelineProperty::Position:
      node->setPosition(Vec2::lerp(from.vector, to.vector, t));
      break;
    case TimelineProperty::Scale: {
      const Vec2 scale = Vec2::lerp(from.vector, to.vector, t);
      node->setScale(scale.x, scale.y);
      break;
    }
    case TimelineProperty::Rotation:
      // Angles are blended as plain numbers: 350 to 10 passes through 180 and does not take the
      // short way.
      node->setRotation(from.number + (to.number - from.number) * t);
      break;
    case TimelineProperty::Opacity:
      node->setOpacity(toByte(from.number + (to.number - from.number) * t));
      break;
    case TimelineProperty::Color:
      node->setColor({mixByte(from.color.r, to.color.r, t), mixByte(from.color.g, to.color.g, t),
                      mixByte(from.color.b, to.color.b, t)});
      break;
    case TimelineProperty::Visible:
    case TimelineProperty::Image:
      break;
  }
}

}  // namespace reef::ui
