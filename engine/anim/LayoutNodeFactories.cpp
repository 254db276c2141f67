/*
 * Builds particle and skeleton nodes from layout properties. Each factory checks the properties it
 * cannot do without, logs and returns null if one is absent, and otherwise leaves the work to the
 * node class's create. Registration ties the two functions to the kind names used in layouts.
 */
#include "anim/LayoutNodeFactories.h"

#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "base/Log.h"
#include "ui/LayoutLoader.h"

namespace reef {
namespace {

Node* makeParticle(const ui::LayoutProperties& properties) {
  const auto file = properties.text("file");
  if (!file) {
    REEF_LOG_ERROR("%s: particle node %s names no \"file\"", properties.fileName().c_str(),
                   properties.nodeName().c_str());
    return nullptr;
  }
  return ParticleSystem::create(*file);
}

Node* makeSkeleton(const ui::LayoutProperties& properties) {
  const auto file = properties.text("file");
  const auto atlas = properties.text("atlas");
  if (!file || !atlas) {
    REEF_LOG_ERROR("%s: skeleton node %s needs \"file\" and \"atlas\"", properties.fileName().c_str(),
                   properties.nodeName().c_str());
    return nullptr;
  }
  SkeletonAnimation* skeleton =
      SkeletonAnimation::create(*file, *atlas, static_cast<float>(properties.number("scale").value_or(1.0)));
  // Creation can fail, so the optional animation is started only on a real node; it loops unless
  // the layout sets the flag to false.
  if (skeleton) {
    if (const auto animation = properties.text("animation")) {
      skeleton->setAnimation(0, *animation, properties.flag("loop").value_or(true));
    }
  }
  return skeleton;
}

}  // namespace

void registerAnimLayoutFactories() {
  ui::LayoutLoader::registerNodeFactory("Particle", makeParticle);
  ui::LayoutLoader::registerNodeFactory("Skeleton", makeSkeleton);
}

}  // namespace reef
