// A clipping panel whose content (the inner container, at least as large as
// the view) scrolls vertically, horizontally or both: dragged by a finger,
// with inertia after a fling and an optional bounce beyond the ends, or
// moved by code (jumps at once, scrolls over a time with or without easing).
//
// Geometry: the inner container's anchor is its bottom-left corner and its
// position is in the view's space. "Top" shows the top end of the content
// (container y = view height - container height), "bottom" its bottom end
// (y = 0), "left" x = 0 and "right" x = view width - container width.
// Vertical percent 0 is the top and 100 the bottom; horizontal 0 is the left.
//
// Children: addChild, removeChild and removeAllChildren go to the inner
// container; so do getChildren, getChildByTag/Name, removeChildByTag/Name
// and getChildrenCount when called through a ScrollView pointer (through a
// Node pointer those see the container itself).
//
// Taps on children: child widgets keep receiving their touches; a drag of
// more than kDragThreshold points along a scrolling axis turns the touch into
// a scroll and cancels the child's press (its handler gets Cancelled).
//
// The scroll bars (on by default) are thin bars along the right and bottom
// edges, drawn over the content while it is larger than the view.
//
// Events (addEventListener):
//   ContainerMoved   the container's position changed (also by jumps and resizes)
//   Scrolling        the container moved by a drag, inertia, a bounce or a scrollTo
//   ScrollTo*        such a motion reached that end of the content
//   Bounce*          the container springs back from beyond that end
//   ScrollingBegan   a drag started
//   ScrollingEnded   the motion a drag started (drag, inertia, bounce) came to rest
//   AutoscrollEnded  a scrollTo... call arrived
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "ui/Layout.h"

namespace reef::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { None, Vertical, Horizontal, Both };
  enum class EventType {
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight,
    Scrolling,
    BounceTop,
    BounceBottom,
    BounceLeft,
    BounceRight,
    ContainerMoved,
    ScrollingBegan,
    ScrollingEnded,
    AutoscrollEnded,
  };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  // Design points a finger must travel before a touch becomes a drag.
  static constexpr float kDragThreshold = 12;

  static ScrollView* create();
  bool init() override;

  void setDirection(Direction direction) { direction_ = direction; }
  Direction getDirection() const { return direction_; }

  Layout* getInnerContainer() const { return inner_; }
  // At least the view's size; the content's top-left corner is then shown.
  void setInnerContainerSize(Size size);
  Size getInnerContainerSize() const;
  void setInnerContainerPosition(Vec2 position);
  Vec2 getInnerContainerPosition() const;

  // Jumps: the container moves at once (only ContainerMoved is sent).
  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);

  // Scrolls over `seconds`; attenuated eases out (quick start, soft arrival),
  // otherwise the speed is constant.
  void scrollToTop(float seconds, bool attenuated);
  void scrollToBottom(float seconds, bool attenuated);
  void scrollToLeft(float seconds, bool attenuated);
  void scrollToRight(float seconds, bool attenuated);
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
  void stopAutoScroll();
  bool isAutoScrolling() const { return motion_ == Motion::Auto; }
  // Dragged, or moving by itself (inertia, bounce or a scrollTo).
  bool isScrolling() const { return dragging_ || motion_ != Motion::None; }

  void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
  bool isBounceEnabled() const { return bounceEnabled_; }
  void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
  bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
  void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
  bool isScrollBarEnabled() const { return scrollBarEnabled_; }

  void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

  // Children live in the inner container (see the header comment).
  using Layout::addChild;
  void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag) override;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildren(bool cleanup = true) override;
  const std::vector<Node*>& getChildren();
  size_t getChildrenCount() const;
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);

  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
  void onExit() override;
  void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
  const char* typeName() const override { return "ScrollView"; }
  void describe(NodeDescription& description) const override;

 protected:
  ScrollView() = default;
  bool onTouchBegan(Touch* touch, Event* event) override;
  void onTouchMoved(Touch* touch, Event* event) override;
  void onTouchEnded(Touch* touch, Event* event) override;
  void onTouchCancelled(Touch* touch, Event* event) override;
  void onSizeChanged() override;
  Widget* createCloneInstance() const override;
  void copySpecialProperties(const Widget* model) override;
  void copyClonedChildren(const Widget* model) override;

 private:
  enum class Motion { None, Auto, Inertia, BounceBack };
  enum class MoveCause { Jump, Scroll };

  bool scrollsVertically() const;
  bool scrollsHorizontally() const;
  Vec2 flatten(Vec2 delta) const;
  Vec2 minPosition() const;
  Vec2 clampToBounds(Vec2 position) const;
  Vec2 outOfBounds(Vec2 position) const;
  Vec2 topPosition() const;
  Vec2 bottomPosition() const;
  Vec2 leftPosition() const;
  Vec2 rightPosition() const;
  Vec2 verticalPercentPosition(float percent) const;
  Vec2 horizontalPercentPosition(float percent) const;
  bool checkAxis(bool vertical, const char* operation) const;

  void moveContainer(Vec2 position, MoveCause cause);
  void dispatchEvent(EventType type);
  void startAutoScroll(Vec2 target, float seconds, bool attenuated, Motion motion);
  void startBounceBack();
  void endGesture();

  void handlePress(Touch* touch);
  void handleMove(Touch* touch);
  void handleRelease(Touch* touch);
  Vec2 releaseVelocity() const;

  void drawScrollBars(Renderer& renderer, const Mat4& transform);
  void ensureTicking();
  void tick(float dt);
  void stepAutoScroll(float dt);
  void stepInertia(float dt);

  Layout* inner_ = nullptr;
  Direction direction_ = Direction::Vertical;
  bool bounceEnabled_ = false;
  bool inertiaEnabled_ = true;
  bool scrollBarEnabled_ = true;
  EventCallback eventCallback_;

  Motion motion_ = Motion::None;
  Vec2 autoStart_, autoTarget_;
  double autoElapsed_ = 0, autoDuration_ = 0;
  bool autoAttenuated_ = false;
  Vec2 velocity_;

  int touchId_ = -1;
  bool touching_ = false;
  bool dragging_ = false;
  bool gestureActive_ = false;
  Vec2 pressPoint_, lastPoint_;
  double clock_ = 0, pressClock_ = 0;
  std::deque<std::pair<double, Vec2>> moveSamples_;
};

}  // namespace reef::ui
