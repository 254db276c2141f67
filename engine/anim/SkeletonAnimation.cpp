/*
 * Connects skeleton data, animation playback and drawing in one node. Creation takes the data from
 * a cache shared by file names and scale, and schedules the per-frame update. Each update advances
 * the tracks, writes their pose into the skeleton and then recomputes the world transforms, which
 * drawing reads. Drawing walks the slots from back to front, combines the colours, loads atlas
 * pages on first need and sends one quad per visible region.
 */
#include "anim/SkeletonAnimation.h"

#include <map>
#include <tuple>

#include "anim/RegionAttachment.h"
#include "anim/SkeletonJson.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "scene/NodeDescription.h"

namespace reef {
namespace {

// Loaded skeletons by (json, atlas, scale), alive while some node uses them.
std::shared_ptr<const SkeletonData> sharedSkeletonData(const std::string& jsonFile,
                                                       const std::string& atlasFile, float scale) {
  // Weak pointers let the data go with its last user; a later request finds an expired entry and
  // loads the files again.
  static std::map<std::tuple<std::string, std::string, float>, std::weak_ptr<const SkeletonData>> loaded;
  const auto key = std::make_tuple(jsonFile, atlasFile, scale);
  if (auto alive = loaded[key].lock()) return alive;
  std::shared_ptr<const SkeletonData> data = SkeletonJson::load(jsonFile, atlasFile, scale);
  if (data)
    loaded[key] = data;
  else
    loaded.erase(key);
  // A failed load leaves no entry behind, so the next call tries the files again.
  return data;
}

// The factors expect colours already multiplied by alpha, as draw supplies them.
BlendFunc blendFor(BlendMode mode) {
  switch (mode) {
    case BlendMode::Normal:
      break;
    case BlendMode::Additive:
      return BlendFunc::ADDITIVE;
    case BlendMode::Multiply:
      // An opaque source of 0.5 over 0.8 gives 0.5 * 0.8 + 0.8 * 0 = 0.4; a fully transparent one
      // leaves the target as it was.
      return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
    case BlendMode::Screen:
      // A source of 0.5 over 0.5 gives 0.5 + 0.5 * (1 - 0.5) = 0.75, so the result never gets
      // darker.
      return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
  }
  return BlendFunc::ALPHA_PREMULTIPLIED;
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::create(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale) {
  return createWithData(sharedSkeletonData(jsonFile, atlasFile, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
  if (!data) return nullptr;
  auto* node = new SkeletonAnimation(std::move(data));
  if (!node->init()) {
    // Deleted directly because the node has not been handed to the autorelease pool yet.
    delete node;
    return nullptr;
  }
  node->scheduleUpdate();
  node->autorelease();
  return node;
}

// The data must not be null, and it is copied rather than moved because the later initializers
// still read it. Both page lists get one entry per atlas page, which pageTexture indexes without a
// check.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data),
      state_(data),
      pageTextures_(data->atlas->pages().size()),
      pageLoaded_(data->atlas->pages().size(), false) {}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
  return state_.setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
  return state_.addAnimation(trackIndex, name, loop, delay);
}

void SkeletonAnimation::setToSetupPose() {
  skeleton_.setToSetupPose();
  skeleton_.updateWorldTransform();
}

void SkeletonAnimation::setBonesToSetupPose() {
  skeleton_.setBonesToSetupPose();
  skeleton_.updateWorldTransform();
}

// Needs no new world transforms, since only colours, attachments and the drawing order change.
void SkeletonAnimation::setSlotsToSetupPose() { skeleton_.setSlotsToSetupPose(); }

void SkeletonAnimation::update(float dt) {
  // A listener may remove this node from its parent; keep it alive until done.
  RefPtr<SkeletonAnimation> self(this);
  state_.update(dt);
  // The pose must be applied before the world transforms are computed, or the frame would show the
  // previous pose.
  state_.apply(skeleton_);
  skeleton_.updateWorldTransform();
}

Texture2D* SkeletonAnimation::pageTexture(int page) {
  if (!pageLoaded_[page]) {
    // Marked before the attempt, so a page whose image cannot be loaded is tried once and not
    // again in each frame.
    pageLoaded_[page] = true;
    pageTextures_[page] =
        RefPtr<Texture2D>(TextureCache::instance().addImage(skeleton_.data().atlas->pages()[page].imagePath));
  }
  return pageTextures_[page].get();
}

void SkeletonAnimation::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  const Color3B tint = getDisplayedColor();
  const float opacity = getDisplayedOpacity() / 255.0f;
  const Color4F& skeletonColor = skeleton_.color;
  for (const Slot* slot : skeleton_.drawOrder()) {
    if (!slot->attachment || slot->attachment->type() != AttachmentType::Region) continue;
    const auto& region = *static_cast<const RegionAttachment*>(slot->attachment);
    const Color4F& a = region.color();
    const Color4F& s = slot->color;
    // Skeleton, slot and attachment colours are factors around 1 while the node's tint is 0 to
    // 255: with the others at 1, a tint of 51 gives 0.2.
    const Color4F color{skeletonColor.r * s.r * a.r * tint.r / 255.0f,
                        skeletonColor.g * s.g * a.g * tint.g / 255.0f,
                        skeletonColor.b * s.b * a.b * tint.b / 255.0f, skeletonColor.a * s.a * a.a * opacity};
    // Skipped before the texture is asked for, so a page used only by invisible slots is not
    // loaded.
    if (color.a <= 0) continue;
    Texture2D* texture = pageTexture(region.region().page);
    if (!texture) continue;
    const Color4B vertexColor = premultipliedColor(color);
    const auto corners = region.worldVertices(slot->bone());
    const AtlasRegion& uv = region.region();
    // Texture row 0 is the picture's top.
    const float texCoords[4][2] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u0, uv.v0}, {uv.u1, uv.v0}};
    QuadVertices quad;
    for (int i = 0; i < 4; ++i) {
      const auto p = transform.transformVector(corners[i].x, corners[i].y, 0, 1);
      quad[i] = {p[0], p[1], p[2], texCoords[i][0], texCoords[i][1], vertexColor};
    }
    renderer.drawQuad(quad, texture, nullptr, blendFor(slot->data().blend));
  }
}

void SkeletonAnimation::describe(NodeDescription& description) const {
  description.addText("skeleton", skeleton_.data().name);
  // Only track 0 is reported; the text is empty when nothing plays there.
  const TrackEntry* current = state_.current(0);
  description.addText("animation", current ? current->animationName() : std::string());
}

}  // namespace reef
