// Layout files (.csb): the node tree and the timeline through the loader,
// then the timeline's animations played on the tree.
//
// The input is "res/fuzz.csb" under a resource root of its own, so a layout
// can nest itself ("fuzz.csb") but finds no pictures: building widgets needs
// a GL context (a headless one), but textures are not what is tested here.
#include <memory>

#include "FuzzInput.h"
#include "anim/LayoutNodeFactories.h"
#include "base/FileUtils.h"
#include "base/Ref.h"
#include "platform/EglHeadlessContext.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/LayoutLoader.h"

namespace {

std::unique_ptr<reef::EglHeadlessContext> context;

void playAnimations(reef::Node* root, reef::ui::ActionTimeline* timeline) {
  timeline->startWithTarget(root);
  timeline->gotoFrameAndPlay(0, true);
  for (int frame = 0; frame < 90; ++frame) timeline->step(1.0f / 20);
  for (const reef::ui::ActionTimeline::AnimationInfo& animation : timeline->getAnimationInfos()) {
    timeline->play(animation.name, false);
    for (int frame = 0; frame < 20; ++frame) timeline->step(1.0f / 10);
  }
  timeline->gotoFrameAndPause(timeline->getDuration());
  timeline->stop();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  context = reef::EglHeadlessContext::create(64, 64);
  if (!context || !context->makeCurrent()) std::abort();
  reef::FileUtils::instance().setResourceRoot(reef::fuzz::scratchFolder() + "layout");
  reef::FileUtils::instance().setSearchPaths({"res"});
  reef::registerAnimLayoutFactories();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  reef::fuzz::startInput();
  reef::fuzz::writeScratchFile("layout/res/fuzz.csb", data, size);
  reef::Node* root = reef::ui::LayoutLoader::createNode("fuzz.csb");
  reef::fuzz::requireErrorLine(!root, "a layout");
  reef::ui::ActionTimeline* timeline = reef::ui::LayoutLoader::createTimeline("fuzz.csb");
  reef::fuzz::requireErrorLine(!timeline, "a layout timeline");
  if (root && timeline) playAnimations(root, timeline);
  reef::AutoreleasePool::instance().drain();
  reef::SpriteFrameCache::instance().removeAllSpriteFrames();
  reef::TextureCache::instance().removeAllTextures();
  return 0;
}
