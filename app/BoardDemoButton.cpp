/*
 * Builds a round button from three stacked drawings: a selection ring behind, a two-tone face, and
 * an empty icon node in front for the caller to fill. Selection has no flag of its own, since the
 * ring's visibility is the state that setSelected writes and isSelected reads. Touches are tested
 * against the circle, not the square content box.
 */
#include "BoardDemoButton.h"

using reef::Color4F;
using reef::DrawNode;
using reef::Vec2;

namespace {

constexpr Color4F kOutline{0x3b / 255.f, 0x2a / 255.f, 0x4a / 255.f, 1};
constexpr Color4F kPearl{0xff / 255.f, 0xf7 / 255.f, 0xef / 255.f, 1};
constexpr Color4F kSunny{0xff / 255.f, 0xd9 / 255.f, 0x5e / 255.f, 1};

}  // namespace

BoardDemoButton* BoardDemoButton::create(const std::string& name, float radius) {
  auto* button = new BoardDemoButton();
  if (button->init() && button->initWithRadius(radius)) {
    button->setName(name);
    button->autorelease();
    return button;
  }
  delete button;
  return nullptr;
}

bool BoardDemoButton::initWithRadius(float radius) {
  radius_ = radius;
  setContentSize({radius * 2, radius * 2});
  setAnchorPoint({0.5f, 0.5f});
  const Vec2 centre(radius, radius);

  ring_ = DrawNode::create();
  ring_->drawDot(centre, radius + 8, kSunny);
  ring_->setVisible(false);
  addChild(ring_, -1);

  DrawNode* face = DrawNode::create();
  face->drawDot(centre, radius, kOutline);
  face->drawDot(centre, radius - 4, kPearl);
  addChild(face, 0);

  icon_ = DrawNode::create();
  icon_->setPosition(centre);
  addChild(icon_, 1);
  return true;
}

void BoardDemoButton::setSelected(bool selected) { ring_->setVisible(selected); }

bool BoardDemoButton::isSelected() const { return ring_->isVisible(); }

bool BoardDemoButton::containsWorldPoint(Vec2 point) const {
  const Vec2 local = convertToNodeSpace(point);
  // The extra 4 units accept a near miss: with radius 33 a touch 37 from the centre counts and one
  // at 38 does not.
  return local.distance({radius_, radius_}) <= radius_ + 4;
}
