// The loading screen shown over the house hub when a room is opened: the
// logo's animated screen for 3 s, then it removes itself and the room scene
// starts. It does not answer the back key. While it is shown, the pictures
// of the room it leads to are decoded on the side.
#pragma once

#include <string>
#include <vector>

#include "GUI/Form.h"

class LoadingForm : public Form {
 public:
  static constexpr float kRoomDelay = 3.0f;

  // The pictures of the loading screen, for preloading before it is shown.
  static std::vector<std::string> pictureFiles();

  LoadingForm();
  bool init() override;
  void updateComplete(float dt);
  const char* typeName() const override { return "LoadingForm"; }
};
