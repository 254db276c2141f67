// Runs finite actions one after another. Each part starts when the previous
// one has ended and ends with update(1), so every part leaves its exact end
// value; instant parts (and parts without duration) run exactly once, when
// they are reached, even when a long frame passes several parts at once.
//
// Eased progress may move backwards (elastic, bounce): the parts passed again
// are rewound to their start, and instant parts do not run again. If a part
// stops the sequence (a callback that stops its node's actions, RemoveSelf),
// the parts after it do not run.
#pragma once

#include <vector>

#include "actions/Action.h"

namespace reef {

class Sequence : public ActionInterval {
 public:
  template <typename... Parts>
  static Sequence* create(Parts*... parts) {
    return create(std::vector<FiniteTimeAction*>{parts...});
  }
  // Null parts are skipped with an error line.
  static Sequence* create(const std::vector<FiniteTimeAction*>& parts);
  ~Sequence() override;

  Sequence* clone() const override;
  // The reversed parts in reverse order; null if a part cannot be reversed.
  Sequence* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  struct Part {
    FiniteTimeAction* action;  // retained
    double start;              // seconds from the start of the sequence
    double duration;
    bool instant;
    bool started = false;
    float progress = 0;  // the last progress handed to an interval part
  };
  void drive(Part& part, float progress);

  std::vector<Part> parts_;
};

}  // namespace reef
