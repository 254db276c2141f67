// Scales a node to a factor on each axis; it ends exactly there.
#pragma once

#include "actions/Action.h"

namespace reef {

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  ScaleTo* clone() const override;
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  void initWithScale(float duration, float scaleX, float scaleY);

  float startX_ = 1, startY_ = 1;
  float endX_ = 1, endY_ = 1;
};

}  // namespace reef
