// The process-wide cache of named sprite frames: whole pictures and atlas
// regions. The cache holds one reference to each frame.
#pragma once

#include <map>
#include <string>

#include "base/Ref.h"
#include "render/SpriteFrame.h"

namespace reef {

class SpriteFrameCache {
 public:
  static SpriteFrameCache& instance();

  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // Adds a region of an atlas texture (rect in texture pixels, top-left origin).
  SpriteFrame* addSpriteFrameFromRegion(const std::string& name, Texture2D* atlas, const Rect& rect);
  // None (and no log; callers decide) when no frame has the name. A picture
  // of the texture cache's picture map ("res/spa/a.png") is also a frame of
  // that name: its page rectangle, added to the cache on first use.
  SpriteFrame* getSpriteFrameByName(const std::string& name);

  void removeSpriteFrameByName(const std::string& name);
  // Drops every frame that nothing but the cache holds (reference count 1).
  void removeUnusedSpriteFrames();
  void removeAllSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace reef
