// The loading screen shown over the house hub when a room is opened: the
// logo's animated screen for 3 s, then it removes itself and the room scene
// starts. It does not answer the back key.
#pragma once

#include "GUI/Form.h"

class LoadingForm : public Form {
 public:
  static constexpr float kRoomDelay = 3.0f;

  LoadingForm();
  bool init() override;
  void updateComplete(float dt);
  const char* typeName() const override { return "LoadingForm"; }
};
