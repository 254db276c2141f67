/*
 * Checks how touches and keys travel from the Director's event dispatcher to listeners, with a
 * fresh scene for each test. Listeners built by the fixture append lines such as "front began" to
 * a shared log, and a test compares what the log holds after a dispatch with the exact sequence it
 * expects. The touch tests deal with order, claims, swallowing and changes to the tree made from
 * inside a handler. The keyboard tests derive from the same fixture and use the same log. The
 * Director is shared by the whole process, so what a test registers has to be cleared before the
 * next one starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

using reef::Event;
using reef::EventListenerKeyboard;
using reef::EventListenerTouchOneByOne;
using reef::KeyCode;
using reef::Node;
using reef::Touch;
using reef::TouchPhase;
using Log = std::vector<std::string>;

class EventDispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    // Touches go first because a test may end with a finger still down, as the second-began test
    // does. The cancel handlers then still run, and they write to `log` through the captured
    // fixture.
    dispatcher().cancelAllTouches();
    dispatcher().removeAllEventListeners();
    reef::Director::instance().reset();
  }
  static reef::EventDispatcher& dispatcher() { return reef::Director::instance().getEventDispatcher(); }

  // The parent's reference is what keeps the node alive, so a test that detaches the node and goes
  // on using it must retain it first. With equal z, a later sibling lies in front of an earlier
  // one.
  Node* child(Node* parent, const std::string& name, int z = 0) {
    Node* node = Node::create();
    node->setName(name);
    parent->addChild(node, z);
    return node;
  }

  // Logs "<name> <phase>"; claims the touch on began when `claims`.
  EventListenerTouchOneByOne* touchListener(const std::string& name, bool claims, bool swallows = false) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // Name and claim are captured by value because the listener is called long after these
    // parameters are gone.
    listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
      log.push_back(name + " began");
      return claims;
    };
    listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
    listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
    listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + " cancelled"); };
    return listener;
  }
  // The log name is read from the node now, so setName() must come before this call; a later
  // rename would not show in the log.
  EventListenerTouchOneByOne* listenOn(Node* node, bool claims, bool swallows = false) {
    EventListenerTouchOneByOne* listener = touchListener(node->getName(), claims, swallows);
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }
  // A listener that claims logs three lines for one tap (began, moved, ended), one that declines
  // logs just its began. The tests that compare sizes with 3u or 6u count on this.
  void tap(int id = 0) {
    dispatcher().dispatchTouch(TouchPhase::Began, id, {10, 10});
    dispatcher().dispatchTouch(TouchPhase::Moved, id, {12, 12});
    dispatcher().dispatchTouch(TouchPhase::Ended, id, {12, 12});
  }
  // Empties the log as it returns it, so the next expectation sees just what was logged since this
  // call.
  Log take() { return std::exchange(log, {}); }

  reef::Scene* scene = nullptr;
  Log log;
};

// Eleven listeners are registered and nine may answer: "hidden" is invisible and "loose" has no
// parent. The others come in three groups: fixed priorities below zero ascending, then nodes from
// front to back, then fixed priorities above zero ascending.
TEST_F(EventDispatcherTest, FixedNegativeThenFrontMostNodeFirstThenFixedPositive) {
  Node* back = child(scene, "back");
  child(back, "under back", -1);  // drawn before its parent
  child(back, "over back");
  Node* sibling = child(scene, "later sibling");
  Node* front = child(scene, "front", 2);
  Node* hidden = child(scene, "hidden", 9);
  // Registration order differs from delivery order on purpose: "back" is added first here but is
  // heard after "front", "later sibling" and its own child "over back".
  for (Node* node : {back, sibling, front, hidden}) listenOn(node, false);
  for (Node* node : back->getChildren()) listenOn(node, false);
  hidden->setVisible(false);
  Node* loose = Node::create();  // never in the scene
  loose->setName("loose");
  listenOn(loose, false);
  dispatcher().addEventListenerWithFixedPriority(touchListener("fixed 3", false), 3);
  dispatcher().addEventListenerWithFixedPriority(touchListener("fixed -1", false), -1);
  dispatcher().addEventListenerWithFixedPriority(touchListener("fixed 1", false), 1);
  dispatcher().addEventListenerWithFixedPriority(touchListener("fixed -5", false), -5);

  // Nobody claims, so the result is false, and with no claim or stop to cut the pass short the
  // whole order is visible in one began.
  EXPECT_FALSE(dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1}));
  EXPECT_EQ(take(),
            (Log{"fixed -5 began", "fixed -1 began", "front began", "later sibling began", "over back began",
                 "back began", "under back began", "fixed 1 began", "fixed 3 began"}));
  // Order follows z changes.
  back->setLocalZOrder(5);
  EXPECT_FALSE(dispatcher().dispatchTouch(TouchPhase::Began, 1, {1, 1}));
  const Log order = take();
  // This has to be an ASSERT, since a shorter log would make order[2] read out of range. Slots 0
  // and 1 belong to "fixed -5" and "fixed -1", so slot 2 is the front-most node. With "back" at z
  // 5 above "front" at z 2, its whole subtree moves ahead, led by the child drawn over it.
  ASSERT_EQ(order.size(), 9u);
  EXPECT_EQ(order[2], "over back began");
}

TEST_F(EventDispatcherTest, OnlyListenersThatClaimedGetMovesAndTheEnd) {
  listenOn(child(scene, "back"), true);
  listenOn(child(scene, "middle"), false);
  listenOn(child(scene, "front"), true);
  // One claim is enough for true. "middle" declines, which neither ends the pass nor affects the
  // claims of the other two.
  EXPECT_TRUE(dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1}));
  EXPECT_EQ(take(), (Log{"front began", "middle began", "back began"}));
  // A listener that arrives during the touch did not claim it.
  listenOn(child(scene, "newcomer", 7), true);
  // "newcomer" at z 7 is now the front-most node, so it would head the log if moves went by
  // position instead of by claim.
  EXPECT_TRUE(dispatcher().dispatchTouch(TouchPhase::Moved, 0, {2, 2}));
  EXPECT_TRUE(dispatcher().dispatchTouch(TouchPhase::Ended, 0, {2, 2}));
  EXPECT_EQ(take(), (Log{"front moved", "back moved", "front ended", "back ended"}));
  // The end has dropped the claims, so a late move for the same finger finds no taker and returns
  // false.
  EXPECT_FALSE(dispatcher().dispatchTouch(TouchPhase::Moved, 0, {3, 3}));
  EXPECT_TRUE(take().empty());
}

TEST_F(EventDispatcherTest, TouchesAreTrackedPerFinger) {
  Node* left = child(scene, "left");
  Node* right = child(scene, "right");
  // Replaces just the began handler that listenOn() installed; the moved, ended and cancelled
  // handlers keep logging under the node's name.
  auto claimIf = [this](Node* node, int finger) {
    EventListenerTouchOneByOne* listener = listenOn(node, false);
    listener->onTouchBegan = [this, node, finger](Touch* touch, Event*) {
      log.push_back(node->getName() + " began");
      return touch->getId() == finger;
    };
  };
  claimIf(left, 1);
  claimIf(right, 2);
  dispatcher().dispatchTouch(TouchPhase::Began, 1, {1, 1});
  dispatcher().dispatchTouch(TouchPhase::Began, 2, {9, 9});
  // Neither listener swallows, so both were asked about both fingers; four began lines are dropped
  // here.
  take();
  // The fingers are interleaved: finger 2 moves, finger 1 lifts, finger 2 lifts. A claim kept per
  // listener without the finger id would put extra lines in the log.
  dispatcher().dispatchTouch(TouchPhase::Moved, 2, {8, 8});
  dispatcher().dispatchTouch(TouchPhase::Ended, 1, {1, 1});
  dispatcher().dispatchTouch(TouchPhase::Ended, 2, {8, 8});
  EXPECT_EQ(take(), (Log{"right moved", "left ended", "right ended"}));
}

// The cancel is delivered before the new began, so a handler sees the first touch closed before
// the second opens and can keep simple pressed state.
TEST_F(EventDispatcherTest, ASecondBeganForTheSameFingerCancelsTheFirst) {
  listenOn(child(scene, "button"), true);
  dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1});
  dispatcher().dispatchTouch(TouchPhase::Began, 0, {5, 5});
  EXPECT_EQ(take(), (Log{"button began", "button cancelled", "button began"}));
}

TEST_F(EventDispatcherTest, ASwallowingClaimHidesTheTouchFromListenersBehind) {
  // "behind" would claim if it were asked. Its absence from the log shows that the swallow holds
  // back the began, and without a claim the moves and the end stay away too.
  listenOn(child(scene, "behind"), true);
  listenOn(child(scene, "mask", 5), true, true);
  tap();
  EXPECT_EQ(take(), (Log{"mask began", "mask moved", "mask ended"}));
  // Swallowing takes effect only when the listener claims.
  scene->removeAllChildren();
  listenOn(child(scene, "behind"), true);
  listenOn(child(scene, "glass", 5), false, true);
  tap();
  EXPECT_EQ(take(), (Log{"glass began", "behind began", "behind moved", "behind ended"}));
}

// Stopping needs no claim, unlike swallowing: "front" returns false, "behind" is still not asked,
// and the dispatch reports false because nobody took the touch.
TEST_F(EventDispatcherTest, StopPropagationEndsTheDispatch) {
  listenOn(child(scene, "behind"), true);
  EventListenerTouchOneByOne* front = listenOn(child(scene, "front", 1), false);
  front->onTouchBegan = [this](Touch*, Event* event) {
    log.push_back("front began");
    event->stopPropagation();
    return false;
  };
  EXPECT_FALSE(dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1}));
  EXPECT_EQ(take(), (Log{"front began"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedDuringDispatchIsNotCalled) {
  EventListenerTouchOneByOne* behind = listenOn(child(scene, "behind"), true);
  EventListenerTouchOneByOne* front = listenOn(child(scene, "front", 1), true);
  // "behind" comes later in the same began pass, so the dispatcher must notice the removal while
  // it is still walking its listeners. The captured pointer is used once and not touched after the
  // removal.
  front->onTouchBegan = [this, behind](Touch*, Event*) {
    log.push_back("front began");
    dispatcher().removeEventListener(behind);
    return true;
  };
  tap();
  EXPECT_EQ(take(), (Log{"front began", "front moved", "front ended"}));
}

TEST_F(EventDispatcherTest, ANodeRemovedDuringDispatchIsNotCalledAgain) {
  Node* behind = child(scene, "behind");
  listenOn(behind, true);
  Node* front = child(scene, "front", 1);
  // Its began returns true, yet no moved or ended may follow: the claim counts for nothing once
  // the node has left the scene. The handler uses neither node after detaching it.
  EventListenerTouchOneByOne* listener = listenOn(front, true);
  // The front node removes itself (the scene held the only reference) and the one behind it.
  listener->onTouchBegan = [this, front, behind](Touch*, Event*) {
    log.push_back("front began");
    behind->removeFromParent();
    front->removeFromParent();
    return true;
  };
  tap();
  EXPECT_EQ(take(), (Log{"front began"}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EventDispatcherTest, ANodeRemovedInItsOwnEndHandler) {
  Node* button = child(scene, "button");
  EventListenerTouchOneByOne* listener = listenOn(button, true);
  listener->onTouchEnded = [this, button](Touch*, Event*) {
    log.push_back("button ended");
    button->removeFromParent();
  };
  // At z -1 this one is told of the end after the button has removed itself, which shows that the
  // removal does not cut off the remaining claimants.
  listenOn(child(scene, "behind", -1), true);
  tap();
  EXPECT_EQ(take(), (Log{"button began", "behind began", "button moved", "behind moved", "button ended",
                         "behind ended"}));
}

TEST_F(EventDispatcherTest, AListenerRemovedMidTouchAndAddedAgainHasNoOldClaim) {
  Node* button = child(scene, "button");
  EventListenerTouchOneByOne* listener = listenOn(button, true);
  // Removal takes away the dispatcher's hold on the listener, so this extra reference carries it
  // over the gap. It is given back once the listener has been added again.
  listener->retain();
  dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1});
  // Touch handling switched off and on again while the finger is down.
  dispatcher().removeEventListener(listener);
  // The finger lifts while the listener is away, so the listener hears no end that could clear its
  // claim on finger 0.
  dispatcher().dispatchTouch(TouchPhase::Ended, 0, {1, 1});
  dispatcher().addEventListenerWithSceneGraphPriority(listener, button);
  listener->release();
  take();
  // The next touch lands elsewhere: the button declines it and must hear nothing more.
  listener->onTouchBegan = [this](Touch*, Event*) {
    log.push_back("button began");
    return false;
  };
  // The same finger id 0 is used again. A claim left from the first touch would add "button moved"
  // and "button ended" although the button declined this one.
  tap();
  EXPECT_EQ(take(), (Log{"button began"}));
  EXPECT_FALSE(listener->hasClaimed(0));
}

// Both listeners claim both fingers. Lifting finger 0 logs "front ended", whose handler cancels
// everything: "behind" is cancelled for finger 0, then "front" and "behind" for finger 1. "front"
// gets no cancel for finger 0 because its end is already being delivered, and "behind" gets no end
// after its cancel.
TEST_F(EventDispatcherTest, CancellingAllTouchesFromAnEndHandler) {
  EventListenerTouchOneByOne* front = listenOn(child(scene, "front", 1), true);
  listenOn(child(scene, "behind"), true);
  // A button whose release changes the scene cancels every touch in progress.
  front->onTouchEnded = [this](Touch*, Event*) {
    log.push_back("front ended");
    dispatcher().cancelAllTouches();
  };
  dispatcher().dispatchTouch(TouchPhase::Began, 0, {1, 1});
  dispatcher().dispatchTouch(TouchPhase::Began, 1, {2, 2});
  take();
  dispatcher().dispatchTouch(TouchPhase::Ended, 0, {1, 1});
  EXPECT_EQ(take(), (Log{"front ended", "behind cancelled", "front cancelled", "behind cancelled"}));
  EXPECT_FALSE(dispatcher().dispatchTouch(TouchPhase::Ended, 1, {2, 2}));
  tap(0);
  // The end handler is still installed and cancels again, so the six lines are two began, two
  // moved, "front ended" and "behind cancelled".
  EXPECT_EQ(take().size(), 6u);
}

TEST_F(EventDispatcherTest, ListenersFollowTheirNodesPauseAndResume) {
  Node* node = Node::create();
  node->setName("node");
  // The node is detached twice below and still used afterwards, so the test holds its own
  // reference until the end.
  node->retain();
  listenOn(node, true);
  tap();
  EXPECT_TRUE(take().empty());  // not in the scene
  scene->addChild(node);
  tap();
  EXPECT_EQ(take().size(), 3u);
  node->pause();
  tap();
  EXPECT_TRUE(take().empty());
  node->resume();
  tap();
  EXPECT_EQ(take().size(), 3u);
  // Passing false detaches without clean-up: the listener falls silent but stays registered, and
  // adding the node again is enough to revive it.
  node->removeFromParent(false);  // off the scene, listener kept
  tap();
  EXPECT_TRUE(take().empty());
  scene->addChild(node);
  tap();
  EXPECT_EQ(take().size(), 3u);
  node->removeFromParent(true);  // clean-up drops the listener
  scene->addChild(node);
  tap();
  EXPECT_TRUE(take().empty());
  // An empty log could also mean a paused listener, so this checks that the clean-up really
  // unregistered it.
  EXPECT_FALSE(dispatcher().hasListenersForTarget(node));
  node->release();
}

TEST_F(EventDispatcherTest, ListenersOfAHiddenSubtreeGetNothing) {
  Node* panel = child(scene, "panel");
  listenOn(child(panel, "button"), true);
  // The button's own visible flag stays true; an invisible ancestor is enough to keep touches from
  // it.
  panel->setVisible(false);
  tap();
  EXPECT_TRUE(take().empty());
  panel->setVisible(true);
  tap();
  EXPECT_EQ(take().size(), 3u);
}

// The delivery order is kept between touches; each change of the tree or of
// the listeners must show in the next touch.
TEST_F(EventDispatcherTest, TheOrderFollowsEveryChangeOfTheTreeBetweenTouches) {
  Node* left = child(scene, "left");
  Node* right = child(scene, "right");
  listenOn(left, true, true);
  listenOn(right, true, true);
  // Both nodes claim and swallow, so the first log line names the front-most listener. Each call
  // is a complete tap, which leaves no claim behind for the next step.
  const auto firstToClaim = [&] {
    tap();
    const Log events = take();
    return events.empty() ? std::string() : events.front();
  };
  EXPECT_EQ(firstToClaim(), "right began");
  left->setLocalZOrder(1);
  EXPECT_EQ(firstToClaim(), "left began");
  left->setVisible(false);
  EXPECT_EQ(firstToClaim(), "right began");
  left->setVisible(true);
  Node* added = child(scene, "added", 2);
  listenOn(added, true, true);
  EXPECT_EQ(firstToClaim(), "added began");
  added->removeFromParent();
  EXPECT_EQ(firstToClaim(), "left began");
  Node* holder = child(scene, "holder", 3);
  // Moving a node between parents drops the old parent's reference before the new one takes its
  // own, so the retain bridges the gap. Passing false keeps the listener registered.
  right->retain();
  right->removeFromParent(false);
  holder->addChild(right);
  right->release();
  // "right" still has z 0 of its own, but its parent "holder" at z 3 lies above "left" at z 1: the
  // order compares branches of the tree, not the bare z of two nodes.
  EXPECT_EQ(firstToClaim(), "right began");
  dispatcher().removeEventListenersForTarget(right);
  EXPECT_EQ(firstToClaim(), "left began");
}

TEST_F(EventDispatcherTest, ANodeHiddenMidTouchStillHearsTheEnd) {
  Node* tool = child(scene, "tool");
  listenOn(tool, true);
  dispatcher().dispatchTouch(TouchPhase::Began, 0, {10, 10});
  // Visibility decides who is asked at began. A claimed touch is followed to its end, so the
  // handler can undo whatever it started.
  tool->setVisible(false);
  dispatcher().dispatchTouch(TouchPhase::Moved, 0, {12, 12});
  dispatcher().dispatchTouch(TouchPhase::Ended, 0, {12, 12});
  EXPECT_EQ(take(), (Log{"tool began", "tool moved", "tool ended"}));
}

TEST_F(EventDispatcherTest, ANodeThatRemovesItselfLivesUntilItsHandlerReturns) {
  struct Counter : Node {
    int taps = 0;
  };
  // Node::create() would give a plain Node without the counter, so the subclass is initialised and
  // autoreleased by hand.
  auto* button = new Counter();
  button->init();
  button->autorelease();
  scene->addChild(button);
  EventListenerTouchOneByOne* listener = listenOn(button, true);
  listener->onTouchEnded = [button](Touch*, Event*) {
    button->removeFromParent();
    ++button->taps;  // ASan catches a use after free here
  };
  tap();
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Keys have no claim: a key goes to the listeners from front to back until one of them stops it.
// The code is logged as a number, and Back shows as 6.
class KeyboardDispatchTest : public EventDispatcherTest {
 protected:
  EventListenerKeyboard* keyListener(Node* node, bool stops = false) {
    EventListenerKeyboard* listener = EventListenerKeyboard::create();
    const std::string name = node->getName();
    listener->onKeyPressed = [this, name](KeyCode code, Event*) {
      log.push_back(name + " pressed " + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [this, name, stops](KeyCode code, Event* event) {
      log.push_back(name + " released " + std::to_string(static_cast<int>(code)));
      // `stops` acts on the release alone; a press still passes on to the listeners behind.
      if (stops) event->stopPropagation();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
  }
};

TEST_F(KeyboardDispatchTest, BackKeyReachesTheFrontMostFormFirst) {
  keyListener(child(scene, "room", 0));
  keyListener(child(scene, "popup", 10));
  keyListener(child(scene, "dialog", 200));
  // The second argument is the pressed state, so false delivers a release.
  dispatcher().dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(take(), (Log{"dialog released 6", "popup released 6", "room released 6"}));
  dispatcher().dispatchKey(KeyCode::Back, true);
  EXPECT_EQ(take(), (Log{"dialog pressed 6", "popup pressed 6", "room pressed 6"}));
}

TEST_F(KeyboardDispatchTest, StopPropagationKeepsTheKeyFromFormsBehind) {
  keyListener(child(scene, "room", 0));
  keyListener(child(scene, "popup", 10), true);
  dispatcher().dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(take(), (Log{"popup released 6"}));
}

TEST_F(KeyboardDispatchTest, AFormClosedByTheBackKeyIsNotCalledAgain) {
  Node* room = child(scene, "room", 0);
  Node* popup = child(scene, "popup", 10);
  keyListener(room);
  EventListenerKeyboard* listener = keyListener(popup);
  // The popup detaches itself without stopping the event, so the same release still reaches the
  // room. The second Back finds the room alone, which gives one "popup closes" and two room lines.
  listener->onKeyReleased = [this, popup](KeyCode, Event*) {
    log.push_back("popup closes");
    popup->removeFromParent();
  };
  dispatcher().dispatchKey(KeyCode::Back, false);
  dispatcher().dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(take(), (Log{"popup closes", "room released 6", "room released 6"}));
}

TEST_F(KeyboardDispatchTest, PausedAndDisabledListenersGetNoKeys) {
  Node* room = child(scene, "room");
  EventListenerKeyboard* listener = keyListener(room);
  room->pause();
  dispatcher().dispatchKey(KeyCode::Back, false);
  // Resumed before the listener is disabled, so the second key tests the enabled flag alone. Of
  // the three keys just the last gets through.
  room->resume();
  listener->setEnabled(false);
  dispatcher().dispatchKey(KeyCode::Back, false);
  listener->setEnabled(true);
  dispatcher().dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(take(), (Log{"room released 6"}));
}

}  // namespace
