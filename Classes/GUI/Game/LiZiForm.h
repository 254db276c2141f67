// The prop layer of the room scene: a transparent layer that holds the props
// of the photo room (effects tagged with their sub-menu ids 201, 203, 204),
// hidden in the boy's dress room and shown again in the photo room.
#pragma once

#include "GUI/Form.h"

class LiZiForm : public Form {
 public:
  LiZiForm();
  ~LiZiForm() override;
  bool init() override;
  // The layer drawn into a window-sized RGBA target (for photos).
  reef::Node* getPictureRender() override;
  // Where the props go: the layer itself.
  reef::Node* getbgnode() { return this; }
  const char* typeName() const override { return "LiZiForm"; }
};
