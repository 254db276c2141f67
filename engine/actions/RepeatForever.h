// Runs an interval action again and again until it is stopped. A new round
// starts on the frame the previous one ends and gets the time left over from
// that frame; a round without duration runs once per frame.
#pragma once

#include "actions/Action.h"

namespace reef {

class RepeatForever : public Action {
 public:
  // Null (with an error line) when `action` is null.
  static RepeatForever* create(ActionInterval* action);
  ~RepeatForever() override;

  RepeatForever* clone() const override;
  // Null if the inner action cannot be reversed.
  RepeatForever* reverse() const;
  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;  // retained
};

}  // namespace reef
