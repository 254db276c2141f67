// Runs finite actions at the same time; it lasts as long as the longest one.
// Shorter parts end with update(1) and are left alone after that; instant
// parts run once, at the first frame.
#pragma once

#include <vector>

#include "actions/Action.h"

namespace reef {

class Spawn : public ActionInterval {
 public:
  template <typename... Parts>
  static Spawn* create(Parts*... parts) {
    return create(std::vector<FiniteTimeAction*>{parts...});
  }
  // Null parts are skipped with an error line.
  static Spawn* create(const std::vector<FiniteTimeAction*>& parts);
  ~Spawn() override;

  Spawn* clone() const override;
  // Every part reversed, the shorter ones delayed so that all end together;
  // null if a part cannot be reversed.
  Spawn* reverse() const override;
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 private:
  struct Part {
    FiniteTimeAction* action;  // retained
    double duration;
    bool instant;
    bool started = false;
    bool updated = false;
    float progress = 0;
  };

  std::vector<Part> parts_;
};

}  // namespace reef
