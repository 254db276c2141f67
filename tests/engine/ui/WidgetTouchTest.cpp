/*
 * Sends synthetic touches into a scene and checks which events, clicks and pressed states the
 * buttons there report. Tests place one or more 100 x 50 buttons, and where events matter they
 * hook an EventLog to each before the first touch, since the log holds only what arrives after
 * attaching. touch() sends one phase at a time, so a test can look at the button in the middle of
 * a press, while tap() stands for a whole press and release. The cases run from a plain click,
 * through hit testing and overlapping widgets, to widgets that are removed or disabled during use.
 */
#include <string>
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/Layout.h"
#include "ui/Widget.h"

namespace {

using reef::TouchPhase;
using reef::Vec2;
using reef::ui::Button;
using reef::ui::Layout;
using reef::ui::Widget;
using Type = Widget::TouchEventType;

// Records every touch event and click a widget reports.
struct EventLog {
  // Both listeners capture this, so the log must stay at its address and outlive the last touch
  // sent to the widget. Copying or moving an attached log would leave the listeners writing to the
  // old object.
  void attach(Widget* widget) {
    widget->addTouchEventListener([this](reef::Ref* sender, Type type) {
      events.push_back(type);
      senders.push_back(sender);
    });
    widget->addClickEventListener([this](reef::Ref*) { ++clicks; });
  }
  std::vector<Type> events;
  std::vector<reef::Ref*> senders;
  int clicks = 0;
};

class WidgetTouchTest : public reef::testing::UiTest {
 protected:
  // A 100 x 50 button centred at (200, 300).
  Button* addButton(reef::Node* parent = nullptr) {
    Button* button = Button::create();
    button->setContentSize({100, 50});
    button->setPosition({200, 300});
    (parent ? parent : scene())->addChild(button);
    return button;
  }
};

// The button spans x 150 to 250 and y 275 to 325, so all three points lie inside. The release
// point, not the press point, decides between Ended and Cancelled.
TEST_F(WidgetTouchTest, ReleaseInsideIsEndedAndClick) {
  Button* button = addButton();
  EventLog log;
  log.attach(button);
  EXPECT_TRUE(touch(TouchPhase::Began, {210, 310}));
  EXPECT_TRUE(button->isHighlighted());
  touch(TouchPhase::Moved, {220, 305});
  touch(TouchPhase::Ended, {220, 305});
  EXPECT_EQ(log.events, (std::vector<Type>{Type::Began, Type::Moved, Type::Ended}));
  EXPECT_EQ(log.clicks, 1);
  EXPECT_EQ(log.senders.front(), button);
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_EQ(button->getTouchBeganPosition(), Vec2(210, 310));
  EXPECT_EQ(button->getTouchEndPosition(), Vec2(220, 305));
}

TEST_F(WidgetTouchTest, ReleaseOutsideIsCancelledWithoutClick) {
  Button* button = addButton();
  EventLog log;
  log.attach(button);
  touch(TouchPhase::Began, {200, 300});
  // x 400 is beyond the right edge at 250. The button still gets the Moved event, because the
  // press it took keeps it as the target.
  touch(TouchPhase::Moved, {400, 300});
  EXPECT_FALSE(button->isHighlighted()) << "the pressed look follows the finger";
  touch(TouchPhase::Ended, {400, 300});
  EXPECT_EQ(log.events, (std::vector<Type>{Type::Began, Type::Moved, Type::Cancelled}));
  EXPECT_EQ(log.clicks, 0);
}

TEST_F(WidgetTouchTest, MovingBackInsideBeforeReleaseClicks) {
  Button* button = addButton();
  EventLog log;
  log.attach(button);
  touch(TouchPhase::Began, {200, 300});
  touch(TouchPhase::Moved, {400, 300});
  // (240, 310) is within the edges at 250 and 325 again, so leaving the button during a press is
  // not final.
  touch(TouchPhase::Moved, {240, 310});
  EXPECT_TRUE(button->isHighlighted());
  touch(TouchPhase::Ended, {240, 310});
  EXPECT_EQ(log.events.back(), Type::Ended);
  EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTouchTest, DispatcherCancelReachesTheHandler) {
  Button* button = addButton();
  EventLog log;
  log.attach(button);
  touch(TouchPhase::Began, {200, 300});
  // No finger is lifted here: the dispatcher itself ends the press, and the button must report
  // that as Cancelled and drop its pressed look.
  reef::Director::instance().getEventDispatcher().cancelAllTouches();
  EXPECT_EQ(log.events, (std::vector<Type>{Type::Began, Type::Cancelled}));
  EXPECT_FALSE(button->isHighlighted());
}

// Widgets that must not take a touch at their centre.
TEST_F(WidgetTouchTest, WidgetsThatIgnoreTouches) {
  struct Case {
    const char* name;
    void (*prepare)(Button*, Layout*);
  };
  const Case cases[] = {
      {"touch disabled", [](Button* b, Layout*) { b->setTouchEnabled(false); }},
      {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }},
      {"hidden", [](Button* b, Layout*) { b->setVisible(false); }},
      {"hidden parent", [](Button*, Layout* p) { p->setVisible(false); }},
      {"scaled to nothing", [](Button* b, Layout*) { b->setScale(0); }},
      {"clipped away",
       [](Button* b, Layout* p) {
         p->setClippingEnabled(true);
         b->setPosition({400, 300});  // outside the 300 x 600 clipping panel
       }},
      {"removed", [](Button* b, Layout*) { b->removeFromParent(); }},
  };
  for (const Case& c : cases) {
    Layout* panel = Layout::create();
    panel->setContentSize({300, 600});
    scene()->addChild(panel);
    Button* button = addButton(panel);
    EventLog log;
    log.attach(button);
    c.prepare(button, panel);
    // The removed button has no parent to place it, so the spot where it stood is used. The others
    // are asked for their position, because the clipping case moves its button to x 400.
    const Vec2 centre = button->getParent() ? button->getWorldPosition() : Vec2(200, 300);
    EXPECT_FALSE(touch(TouchPhase::Began, centre)) << c.name;
    // The release is sent although nobody took the press, to show that it does not produce a late
    // event either.
    touch(TouchPhase::Ended, centre);
    EXPECT_TRUE(log.events.empty()) << c.name;
    // Each case needs a scene without the panels of earlier ones, and the log must not be reached
    // by touches after it goes out of scope.
    panel->removeFromParent();
  }
}

TEST_F(WidgetTouchTest, HitTestFollowsRotationAndScale) {
  Button* button = addButton();
  // Scaled to 200 x 50 and turned a quarter clockwise: 50 wide and 200 tall about (200, 300).
  button->setScaleX(2);
  button->setRotation(90);
  // The turned shape covers y 200 to 400 and x 175 to 225. So 390 is inside and 410 outside along
  // the height, and 220 is inside and 230 outside along the width.
  EXPECT_TRUE(button->hitTest({200, 390}));
  EXPECT_FALSE(button->hitTest({200, 410}));
  EXPECT_TRUE(button->hitTest({220, 300}));
  EXPECT_FALSE(button->hitTest({230, 300}));
}

TEST_F(WidgetTouchTest, SwallowingKeepsTheTouchFromWidgetsBehind) {
  // Both buttons cover the same area with the same z order, so the one added later lies in front.
  Button* back = addButton();
  Button* front = addButton();
  EventLog backLog, frontLog;
  backLog.attach(back);
  frontLog.attach(front);
  tap({200, 300});
  EXPECT_EQ(frontLog.clicks, 1);
  EXPECT_EQ(backLog.clicks, 0);

  // With swallowing off, one tap reaches both buttons: the front count goes from 1 to 2 and the
  // back count from 0 to 1.
  front->setSwallowTouches(false);
  tap({200, 300});
  EXPECT_EQ(frontLog.clicks, 2);
  EXPECT_EQ(backLog.clicks, 1);
}

TEST_F(WidgetTouchTest, FrontMostByDrawingOrderWins) {
  Button* low = addButton();
  Button* high = addButton();
  high->setLocalZOrder(-1);  // now drawn first, behind `low`
  EventLog lowLog, highLog;
  lowLog.attach(low);
  highLog.attach(high);
  tap({200, 300});
  EXPECT_EQ(lowLog.clicks, 1);
  EXPECT_EQ(highLog.clicks, 0);
}

TEST_F(WidgetTouchTest, HandlerMayRemoveTheWidget) {
  Button* button = addButton();
  int ended = 0;
  // The widget takes itself out of the scene while its own event is being delivered, so the
  // dispatcher has to finish the tap with a target that has already left.
  button->addTouchEventListener([&](reef::Ref* sender, Type type) {
    if (type != Type::Ended) return;
    ++ended;
    static_cast<Widget*>(sender)->removeFromParent();
  });
  tap({200, 300});
  frames(1);  // the autorelease pool drains: the button is gone
  // The second tap lands where the button was and must reach nothing, so the count stays at 1. The
  // button pointer may not be used any more at this point.
  tap({200, 300});
  EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTouchTest, TouchSurvivesRemovalAndReturn) {
  Button* button = addButton();
  // The extra reference keeps the button alive while it has no parent. It is given back only after
  // addChild, when the scene holds the button again.
  button->retain();
  button->removeFromParent();  // the clean-up drops the listener registration
  scene()->addChild(button);
  button->release();
  EventLog log;
  log.attach(button);
  tap({200, 300});
  EXPECT_EQ(log.clicks, 1);
}

TEST_F(WidgetTouchTest, DisablingTouchMidPressEndsThePressQuietly) {
  Button* button = addButton();
  EventLog log;
  log.attach(button);
  touch(TouchPhase::Began, {200, 300});
  button->setTouchEnabled(false);
  touch(TouchPhase::Ended, {200, 300});
  // Disabling sends no Cancelled, and the release that follows adds nothing, so Began stays the
  // only event although the press is over.
  EXPECT_EQ(log.events, (std::vector<Type>{Type::Began}));
  EXPECT_FALSE(button->isHighlighted());
  EXPECT_FALSE(button->isPressed());
}

}  // namespace
