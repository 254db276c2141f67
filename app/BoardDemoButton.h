// A round pearl button of the board demo with an icon drawn in code and a
// yellow ring when selected. Its content box is the circle's square, so the
// automation driver's "tap NAME" finds it.
#pragma once

#include <string>

#include "render/DrawNode.h"
#include "scene/Node.h"

class BoardDemoButton : public reef::Node {
 public:
  static BoardDemoButton* create(const std::string& name, float radius);

  // Draw the icon here, centred on (0, 0).
  reef::DrawNode* icon() const { return icon_; }
  void setSelected(bool selected);
  bool isSelected() const;
  bool containsWorldPoint(reef::Vec2 point) const;
  const char* typeName() const override { return "BoardDemoButton"; }

 protected:
  BoardDemoButton() = default;

 private:
  bool initWithRadius(float radius);

  float radius_ = 0;
  reef::DrawNode* ring_ = nullptr;
  reef::DrawNode* icon_ = nullptr;
};
