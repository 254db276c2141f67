// A node that shows an animated skeleton: it owns a Skeleton and its
// AnimationState, advances them every frame while running, and draws the
// region attachments in drawing order (consecutive slots that share a page
// and blend mode batch into one draw call).
//
//   auto* box = SkeletonAnimation::create("res/common/box.json", "res/common/box.atlas", 1.0f);
//   box->setAnimation(0, "diaoluo_box01", false);
//   box->addAnimation(0, "stand_box01", true, 0);
//   box->setEventListener([](int track, TrackEntry* entry, const AnimationEvent& event) { ... });
//   box->update(0);  // poses it now, before the first frame
//
// The skeleton's origin is the node's origin, so SkeletonBounds polygons are
// in node space (compare them with convertToNodeSpace of a touch).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/AnimationState.h"
#include "anim/Skeleton.h"
#include "base/Ref.h"
#include "render/Texture2D.h"
#include "scene/Node.h"

namespace reef {

class SkeletonAnimation : public Node {
 public:
  // Autoreleased, or nullptr (after one error line) when the files cannot be
  // used. Loaded skeletons are shared between nodes of the same files and scale.
  static SkeletonAnimation* create(const std::string& jsonFile, const std::string& atlasFile,
                                   float scale = 1.0f);
  static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

  TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
  TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
  TrackEntry* getCurrent(int trackIndex = 0) const { return state_.current(trackIndex); }
  void clearTracks() { state_.clearTracks(); }
  void clearTrack(int trackIndex = 0) { state_.clearTrack(trackIndex); }
  void setTimeScale(float scale) { state_.setTimeScale(scale); }
  float getTimeScale() const { return state_.timeScale(); }

  void setStartListener(AnimationState::TrackListener listener) {
    state_.setStartListener(std::move(listener));
  }
  void setEndListener(AnimationState::TrackListener listener) { state_.setEndListener(std::move(listener)); }
  void setCompleteListener(AnimationState::TrackListener listener) {
    state_.setCompleteListener(std::move(listener));
  }
  void setEventListener(AnimationState::EventListener listener) {
    state_.setEventListener(std::move(listener));
  }

  // Pose changes show at once, without waiting for the next update.
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();

  Bone* findBone(const std::string& name) { return skeleton_.findBone(name); }
  Slot* findSlot(const std::string& name) { return skeleton_.findSlot(name); }
  const Attachment* getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return skeleton_.getAttachment(slotName, attachmentName);
  }
  bool setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return skeleton_.setAttachment(slotName, attachmentName);
  }
  bool setSkin(const std::string& skinName) { return skeleton_.setSkin(skinName); }

  Skeleton& getSkeleton() { return skeleton_; }
  const Skeleton& getSkeleton() const { return skeleton_; }
  AnimationState& getState() { return state_; }
  // The box around the shown pictures in node space.
  Rect getSkeletonBounds() const { return skeleton_.regionBounds(); }

  // Advances the tracks by dt and poses the skeleton; listeners run from here.
  void update(float dt) override;
  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "SkeletonAnimation"; }
  void describe(NodeDescription& description) const override;

 protected:
  explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

 private:
  Texture2D* pageTexture(int page);

  Skeleton skeleton_;
  AnimationState state_;
  std::vector<RefPtr<Texture2D>> pageTextures_;
  std::vector<bool> pageLoaded_;
};

}  // namespace reef
