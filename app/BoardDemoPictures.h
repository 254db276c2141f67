// The pictures of the board demo, made at run time from the heroine's own
// art (role 0): blush, eyeshadow, lip and clay-mask shapes in the frame of
// her upper body picture, and her hair in each palette colour. Each picture
// is registered in the texture cache under its name, so boards and overlays
// load it like a file; the images are kept for coverage counts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "BoardDemoHeroine.h"
#include "base/Math.h"
#include "render/Image.h"

class BoardDemoPictures {
 public:
  // Builds every picture; false, after one error line, when the heroine's
  // art is missing from res/person/.
  bool Make(const BoardDemoHeroine& heroine, const std::vector<reef::Color3B>& palette);

  static constexpr const char* kBlush = "boarddemo/blush.png";
  static constexpr const char* kEyeshadow = "boarddemo/eyeshadow.png";
  static constexpr const char* kLips = "boarddemo/lips.png";
  static constexpr const char* kClay = "boarddemo/clay.png";
  static std::string HairName(size_t colour);
  static constexpr const char* kBrush = "boarddemo/brush.png";

  // The picture registered under a name (empty for an unknown name).
  const reef::Image& image(const std::string& name) const;

 private:
  void keep(const std::string& name, reef::Image image);

  std::vector<std::pair<std::string, reef::Image>> images_;
};
