// Skeletons: a skeleton JSON file and its text atlas through the loader, then
// every animation played, posed and hit-tested (no drawing).
//
// Input: the atlas text, a line "%%", then the skeleton JSON; without the
// separator line the whole input is the JSON and the atlas is empty.
#include <string_view>

#include "FuzzInput.h"
#include "anim/AnimationState.h"
#include "anim/Skeleton.h"
#include "anim/SkeletonBounds.h"
#include "anim/SkeletonJson.h"

namespace {

void play(const std::shared_ptr<reef::SkeletonData>& data) {
  reef::Skeleton skeleton(data);
  reef::SkeletonBounds bounds;
  for (const auto& skin : data->skins) skeleton.setSkin(skin->name());
  for (const auto& animation : data->animations) {
    reef::AnimationState state(data);
    state.setAnimation(0, animation->name(), true);
    state.addAnimation(0, data->animations.front()->name(), false, 0.1f);
    state.setAnimation(1, animation->name(), false);
    for (int frame = 0; frame < 8; ++frame) {
      state.update(0.25f);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
    animation->apply(skeleton, animation->duration() * 0.5f);
    skeleton.updateWorldTransform();
    skeleton.regionBounds();
    bounds.update(skeleton);
    bounds.containsPoint({0, 0});
  }
  skeleton.setToSetupPose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n%%\n";
  const size_t split = input.find(kSeparator);
  const std::string_view atlas =
      split == std::string_view::npos ? std::string_view() : input.substr(0, split);
  const std::string_view json =
      split == std::string_view::npos ? input : input.substr(split + kSeparator.size());
  const std::string atlasPath = reef::fuzz::writeScratchFile("skeleton/in.atlas", atlas);
  const std::string jsonPath = reef::fuzz::writeScratchFile("skeleton/in.json", json);
  std::shared_ptr<reef::SkeletonData> skeleton = reef::SkeletonJson::load(jsonPath, atlasPath);
  reef::fuzz::requireErrorLine(!skeleton, "a skeleton");
  if (skeleton) play(skeleton);
  return 0;
}
