/*
 * Checks how a scroll view places, moves and reports on its content: jumps, timed scrolls, finger
 * drags, inertia, bounce and cloning. The tests build the same list through addList, drive it with
 * direct calls or dispatched touches, and step frames where movement takes time. The listener from
 * addList writes event types into one shared vector in order of arrival, and the tests compare
 * that record with the container's position.
 */
#include <algorithm>
#include <vector>

#include "engine/ui/UiTestSupport.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

namespace {

using reef::TouchPhase;
using reef::Vec2;
using reef::ui::Button;
using reef::ui::ScrollView;
using Event = ScrollView::EventType;
using Touch = reef::ui::Widget::TouchEventType;

class ScrollViewTest : public reef::testing::UiTest {
 protected:
  // A 200 x 300 vertical list at (100, 100) with 900 points of content.
  ScrollView* addList() {
    // The view covers world x 100-300 and y 100-400. The container's y is that of its lower edge,
    // so it runs from 300 - 900 = -600 with the top of the content in view to 0 with the bottom in
    // view; the vertical positions expected below build on this range.
    ScrollView* list = ScrollView::create();
    list->setContentSize({200, 300});
    list->setPosition({100, 100});
    list->setInnerContainerSize({200, 900});
    // Attached after the geometry is set, so events raised by the set-up calls would not be
    // recorded and the counts start with the test's own actions.
    list->addEventListener([this](reef::Ref*, Event type) { events.push_back(type); });
    scene()->addChild(list);
    return list;
  }
  int count(Event type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

  std::vector<Event> events;
};

TEST_F(ScrollViewTest, GeometryOfTheEnds) {
  ScrollView* list = addList();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600)) << "a new size shows the top of the content";
  list->jumpToBottom();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
  list->jumpToPercentVertical(50);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -300));
  list->jumpToTop();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
  EXPECT_EQ(count(Event::Scrolling), 0) << "jumps only move the container";
  EXPECT_EQ(count(Event::ContainerMoved), 3);
  EXPECT_EQ(count(Event::ScrollToBottom), 0);

  list->setInnerContainerSize({50, 100});
  EXPECT_EQ(list->getInnerContainerSize(), reef::Size(200, 300)) << "never smaller than the view";
}

TEST_F(ScrollViewTest, ScrollToTopArrivesOnTime) {
  ScrollView* list = addList();
  list->jumpToBottom();
  events.clear();
  // 0.5 s is 30 frames, and 600 points over 30 frames is 20 per frame: -300 after 15 frames, -580
  // after 29 and exactly -600 after 30.
  list->scrollToTop(0.5f, false);
  frames(15);
  EXPECT_NEAR(list->getInnerContainerPosition().y, -300, 0.5) << "constant speed without easing";
  frames(14);
  EXPECT_GT(list->getInnerContainerPosition().y, -600);
  EXPECT_EQ(count(Event::ScrollToTop), 0);
  EXPECT_TRUE(list->isAutoScrolling());
  frames(1);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
  EXPECT_FALSE(list->isAutoScrolling());
  EXPECT_EQ(count(Event::Scrolling), 30);
  EXPECT_EQ(count(Event::ScrollToTop), 1);
  EXPECT_EQ(count(Event::AutoscrollEnded), 1);
  EXPECT_EQ(events.back(), Event::AutoscrollEnded);
  frames(10);
  EXPECT_EQ(count(Event::Scrolling), 30) << "nothing moves after the arrival";
}

TEST_F(ScrollViewTest, AttenuatedScrollEasesOutAndArrivesOnTime) {
  ScrollView* list = addList();
  list->jumpToBottom();
  list->scrollToTop(0.5f, true);
  frames(15);
  // Linear movement would stand at -300 here. Easing out has to cover more than 500 of the 600
  // points in the first half, yet arrive on the same frame as the linear scroll.
  EXPECT_LT(list->getInnerContainerPosition().y, -500) << "most of the way after half the time";
  frames(15);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
  EXPECT_EQ(count(Event::AutoscrollEnded), 1);
}

TEST_F(ScrollViewTest, HorizontalScrollsAndWrongAxisIsRefused) {
  ScrollView* list = addList();
  list->setDirection(ScrollView::Direction::Horizontal);
  list->setInnerContainerSize({800, 300});
  // Horizontally the range goes from 200 - 800 = -600 at the right end to 0 at the left, so 25
  // percent gives -150.
  list->jumpToRight();
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(-600, 0));
  list->scrollToLeft(0.25f, false);
  frames(15);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
  EXPECT_EQ(count(Event::ScrollToLeft), 1);
  list->scrollToPercentHorizontal(25, 0, false);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(-150, 0)) << "no time: there at once";

  list->jumpToTop();
  EXPECT_EQ(errorsMentioning({"jumpToTop", "vertically"}), 1);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(-150, 0));
}

TEST_F(ScrollViewTest, ChildrenLiveInTheInnerContainer) {
  ScrollView* list = addList();
  Button* entry = Button::create();
  list->addChild(entry, 0, 30000);
  EXPECT_EQ(entry->getParent(), list->getInnerContainer());
  EXPECT_EQ(list->getChildByTag(30000), entry);
  // Counting and removal leave the container itself out: with one entry the count is 1, and
  // removing everything must not detach the node that later children go into.
  EXPECT_EQ(list->getChildrenCount(), 1u);
  list->removeAllChildren();
  EXPECT_EQ(list->getChildrenCount(), 0u);
  EXPECT_EQ(list->getInnerContainer()->getParent(), list) << "the container itself stays";
}

// Drags the list with a finger from `from`, moving by `step` per frame.
void drag(Vec2 from, Vec2 step, int moves) {
  // One frame runs after each move, which gives the list a time to measure speed by: 30 points per
  // 1/60 s is 1800 points per second. The release repeats the last point with no further delay, so
  // that speed is still current.
  reef::Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Began, 0, from);
  Vec2 at = from;
  for (int i = 0; i < moves; ++i) {
    at += step;
    reef::Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Moved, 0, at);
    reef::testing::UiTest::frames(1);
  }
  reef::Director::instance().getEventDispatcher().dispatchTouch(TouchPhase::Ended, 0, at);
}

TEST_F(ScrollViewTest, ADragCancelsTheChildsPressAndScrolls) {
  ScrollView* list = addList();
  // With inertia on, the release could carry the content further and the last position check would
  // not hold.
  list->setInertiaScrollEnabled(false);
  Button* entry = Button::create();
  entry->setContentSize({200, 100});
  entry->setPosition({100, 850});  // shown at the top of the view: world (200, 350)
  list->addChild(entry);
  std::vector<Touch> entryEvents;
  entry->addTouchEventListener([&](reef::Ref*, Touch type) { entryEvents.push_back(type); });

  touch(TouchPhase::Began, {200, 350});
  touch(TouchPhase::Moved, {200, 345});  // within the threshold: still a tap
  EXPECT_EQ(entryEvents, (std::vector<Touch>{Touch::Began, Touch::Moved}));
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
  touch(TouchPhase::Moved, {200, 370});  // 20 points up from the press
  EXPECT_EQ(entryEvents.back(), Touch::Cancelled);
  // The threshold is taken off the distance, so the content starts from rest instead of jumping by
  // that much when the drag is recognised.
  EXPECT_NEAR(list->getInnerContainerPosition().y, -600 + 20 - ScrollView::kDragThreshold, 1e-3);
  EXPECT_EQ(count(Event::ScrollingBegan), 1);
  touch(TouchPhase::Moved, {200, 400});
  // Lifting the finger at another point does not scroll: the position still follows from the last
  // Moved, 50 points above the press, less the threshold.
  touch(TouchPhase::Ended, {200, 350});
  EXPECT_EQ(entryEvents.size(), 3u) << "nothing after the cancel";
  EXPECT_NEAR(list->getInnerContainerPosition().y, -600 + 50 - ScrollView::kDragThreshold, 1e-3);
  EXPECT_EQ(count(Event::ScrollingEnded), 1);
}

TEST_F(ScrollViewTest, ATapOnAChildStillClicks) {
  ScrollView* list = addList();
  Button* entry = Button::create();
  entry->setContentSize({200, 100});
  entry->setPosition({100, 850});
  list->addChild(entry);
  int clicks = 0;
  entry->addClickEventListener([&](reef::Ref*) { ++clicks; });
  tap({200, 350});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(count(Event::ScrollingBegan), 0);
}

TEST_F(ScrollViewTest, ChildrenOutsideTheViewTakeNoTouches) {
  ScrollView* list = addList();
  Button* entry = Button::create();
  entry->setContentSize({200, 100});
  entry->setPosition({100, 150});  // far below the view while the top is shown
  list->addChild(entry);
  int clicks = 0;
  entry->addClickEventListener([&](reef::Ref*) { ++clicks; });
  // The entry's centre lies at world y 100 - 600 + 150 = -350, while the view ends at y 100. The
  // tap goes to exactly that point, so checking the button's own area alone would accept it.
  tap(entry->getWorldPosition());
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, FlingCarriesOnAndStopsAtTheEndWithoutBounce) {
  ScrollView* list = addList();
  drag({200, 200}, {0, 30}, 6);  // 1800 points per second upwards
  const float released = list->getInnerContainerPosition().y;
  EXPECT_TRUE(list->isScrolling());
  frames(10);
  EXPECT_GT(list->getInnerContainerPosition().y, released + 100) << "inertia";
  frames(300);
  EXPECT_FALSE(list->isScrolling());
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0)) << "stopped at the bottom end";
  EXPECT_EQ(count(Event::ScrollToBottom), 1);
  EXPECT_EQ(count(Event::ScrollingEnded), 1);
  // ScrollingEnded comes when the inertia has stopped, not at the release, so it follows the end
  // event.
  EXPECT_EQ(events.back(), Event::ScrollingEnded);
}

TEST_F(ScrollViewTest, ASlowReleaseHasNoInertia) {
  ScrollView* list = addList();
  drag({200, 200}, {0, 30}, 3);
  const Vec2 released = list->getInnerContainerPosition();
  for (int i = 0; i < 10; ++i) frames(1);  // the finger rests...
  touch(TouchPhase::Began, {200, 200});
  touch(TouchPhase::Moved, {200, 230});
  // Twelve frames are 0.2 s without a Moved, so the movement before them no longer counts as speed
  // and the release leaves the content where it is.
  frames(12);  // ...longer than the speed window before letting go
  touch(TouchPhase::Ended, {200, 230});
  const Vec2 afterSecondDrag = list->getInnerContainerPosition();
  frames(30);
  EXPECT_EQ(list->getInnerContainerPosition(), afterSecondDrag);
  EXPECT_GT(afterSecondDrag.y, released.y);
}

TEST_F(ScrollViewTest, BounceBeyondTheTopSpringsBack) {
  ScrollView* list = addList();
  list->setBounceEnabled(true);
  list->setInertiaScrollEnabled(false);
  touch(TouchPhase::Began, {200, 300});
  // The finger travels 100 points plus the threshold; the threshold is taken off and the remaining
  // 100 are halved beyond the end, giving -600 - 50 = -650.
  touch(TouchPhase::Moved, {200, 200 - ScrollView::kDragThreshold});  // down 100: at the end already
  EXPECT_NEAR(list->getInnerContainerPosition().y, -650, 1e-3) << "half speed beyond the end";
  touch(TouchPhase::Ended, {200, 200 - ScrollView::kDragThreshold});
  EXPECT_EQ(count(Event::BounceTop), 1);
  frames(15);
  EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -600));
  EXPECT_EQ(count(Event::ScrollingEnded), 1);
  EXPECT_EQ(count(Event::AutoscrollEnded), 0) << "a bounce is not a scrollTo";
}

TEST_F(ScrollViewTest, ClonesKeepContentAndSettings) {
  ScrollView* list = addList();
  list->setBounceEnabled(true);
  Button* entry = Button::create();
  entry->setName("Button_entry");
  list->addChild(entry);
  list->jumpToPercentVertical(50);
  auto* copy = static_cast<ScrollView*>(list->clone());
  EXPECT_EQ(copy->getInnerContainerSize(), list->getInnerContainerSize());
  EXPECT_EQ(copy->getInnerContainerPosition(), Vec2(0, -300));
  EXPECT_TRUE(copy->isBounceEnabled());
  ASSERT_EQ(copy->getChildrenCount(), 1u);
  EXPECT_NE(copy->getChildByName("Button_entry"), entry);
  EXPECT_EQ(copy->getInnerContainer()->getChildrenCount(), 1u);
}

}  // namespace
