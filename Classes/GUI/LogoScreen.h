// The animated screen that the logo and loading forms share: "logo.csb"
// with its background, the swimming fish ("Panel_person", a skeleton) and
// the loading row ("Panel_loading", the timeline of "res/logo/Ani_logo.csb").
#pragma once

namespace reef {
class Node;
}

class LogoScreen {
 public:
  static constexpr const char* kLayoutFile = "logo.csb";
  static constexpr const char* kFishSkeleton = "res/logo/loading.json";
  static constexpr const char* kFishAtlas = "res/logo/loading.atlas";
  static constexpr const char* kLoadingRowFile = "res/logo/Ani_logo.csb";

  // Loads the layout into `form`, lays it out and starts its loops; returns
  // the layout root, or none (after one error line) when it cannot be loaded.
  static reef::Node* build(reef::Node* form);
};
