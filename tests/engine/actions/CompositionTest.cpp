/*
 * Checks how sequences, spawns, repeats and eased actions share out time among their parts. The
 * parts are mostly moves, delays and calls made by record(), which append a number to `log`, so
 * the order and count of the entries show what ran and frameOfNextCall() shows when. Some tests
 * step in 1/60 s frames and expect calls on an exact frame; others pass one very long frame and
 * expect each part it covers to run in order, with the leftover time given to the next part.
 * Reversed actions are played after their forward versions, which must bring the node back to
 * where it began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionFixture.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/EaseAction.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "base/Ref.h"

namespace actions_test {
namespace {

using reef::CallFunc;
using reef::DelayTime;
using reef::Sequence;
using reef::Vec2;

class CompositionTest : public ActionFixture {
 protected:
  // Runs frames until `calls` grows or `limit` frames have passed; the frame number of the call.
  int frameOfNextCall(const std::vector<int>& calls, int limit) {
    const size_t before = calls.size();
    // Counting starts at 1 with each call of this method, so a second call returns the gap since
    // the last recorded value and not the frame since the test began. -1 means nothing was
    // recorded within the limit.
    for (int frame = 1; frame <= limit; ++frame) {
      frames(1);
      if (calls.size() > before) return frame;
    }
    return -1;
  }
  // The action keeps a pointer to the test object and writes to `log` when it fires, so it must
  // not run after the test object is gone.
  CallFunc* record(int value) {
    return CallFunc::create([this, value] { log.push_back(value); });
  }
  std::vector<int> log;
};

TEST_F(CompositionTest, CallAfterADelayLandsOnTheFrameThatReachesIt) {
  // 3 s at 60 frames per second is frame 180. A float 1/60 is inexact, so its running sum may miss
  // 3 by a little, and that must not move the call to a neighbouring frame. Delays of 0 and 0.001
  // s are both covered by the first step, hence frame 1.
  struct Case {
    float delay;
    int frame;
  } cases[] = {{3, 180}, {1, 60}, {0.5f, 30}, {0.1f, 6}, {0, 1}, {0.001f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delay);
    log.clear();
    node->runAction(Sequence::create(DelayTime::create(c.delay), record(1)));
    EXPECT_EQ(frameOfNextCall(log, 400), c.frame);
    // Ten spare frames show that the call is not repeated once the sequence has ended.
    frames(10);
    EXPECT_EQ(log.size(), 1u);
  }
}

TEST_F(CompositionTest, SequencePartsEndExactlyAndInstantPartsRunOnce) {
  std::vector<Vec2> seen;
  // Each call builds a separate action that reads the position when it fires, so `seen` holds
  // where the node stood between two parts.
  auto see = [&] { return CallFunc::create([&] { seen.push_back(node->getPosition()); }); };
  node->runAction(Sequence::create(see(), reef::MoveTo::create(0.5f, {10, 10}), see(), DelayTime::create(0),
                                   reef::MoveTo::create(0, {20, 20}), see(), reef::Place::create({30, 30}),
                                   see(), reef::MoveBy::create(0.5f, {5, 0}), see()));
  frames(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], Vec2(0, 0));
  frames(29);
  // The zero-length parts all run on the frame the first move ends.
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[1], Vec2(10, 10));
  EXPECT_EQ(seen[2], Vec2(20, 20));
  EXPECT_EQ(seen[3], Vec2(30, 30));
  // The last move is relative and starts from the placed (30, 30), so 0.5 s later it ends at (35,
  // 30).
  frames(30);
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[4], Vec2(35, 30));
  frames(30);
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(CompositionTest, ALongFrameRunsEveryPassedPartInOrder) {
  std::vector<Vec2> seen;
  auto see = [&] { return CallFunc::create([&] { seen.push_back(node->getPosition()); }); };
  node->runAction(Sequence::create(reef::MoveTo::create(1, {100, 0}), see(), reef::MoveTo::create(1, {0, 50}),
                                   see(), reef::MoveTo::create(1, {7, 7})));
  // The first two moves use 2 s of the 2.5 s. The third gets the remaining 0.5 s, half its
  // duration, so x is halfway from 0 to 7, which is 3.5.
  frames(1, 2.5f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], Vec2(100, 0));
  EXPECT_EQ(seen[1], Vec2(0, 50));
  EXPECT_NEAR(node->getPositionX(), 3.5f, 1e-4);
  frames(1, 10);
  EXPECT_EQ(node->getPosition(), Vec2(7, 7));
}

TEST_F(CompositionTest, SequenceOfInstantsRunsInOneFrame) {
  node->runAction(
      Sequence::create(record(1), reef::Hide::create(), record(2), reef::Show::create(), record(3)));
  frames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  // An empty sequence ends at once too.
  node->runAction(Sequence::create(std::vector<reef::FiniteTimeAction*>{}));
  // The empty sequence also needs one update: an action is found to be done, and dropped, while it
  // is being stepped.
  frames(1);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, NullPartsAreLeftOut) {
  // Error lines gathered earlier would spoil the count below, so they are cleared first.
  reef::clearErrorLines();
  reef::FiniteTimeAction* missing = nullptr;
  node->runAction(Sequence::create(record(1), missing, record(2)));
  frames(1);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // Read before the null calls that follow, so the one line belongs to the sequence. A sequence
  // can drop a null part and still run, but a wrapper has nothing to wrap and create() returns
  // null.
  EXPECT_EQ(reef::errorLines().size(), 1u);
  EXPECT_EQ(reef::Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(reef::RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(reef::EaseAction::create(nullptr, reef::easing::Curve::BackOut), nullptr);
}

TEST_F(CompositionTest, NestedSequencesKeepTheirTiming) {
  node->runAction(Sequence::create(
      Sequence::create(DelayTime::create(0.5f), record(1)),
      Sequence::create(Sequence::create(DelayTime::create(0.25f), record(2)), DelayTime::create(0.25f)),
      record(3)));
  // The first inner sequence calls at 0.5 s, frame 30. The second calls after 0.25 s more, frame
  // 45, and its trailing delay brings the last call to frame 60, giving gaps of 30, 15 and 15.
  EXPECT_EQ(frameOfNextCall(log, 100), 30);
  EXPECT_EQ(frameOfNextCall(log, 100), 15);
  EXPECT_EQ(frameOfNextCall(log, 100), 15);
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(CompositionTest, ReversedSequenceRunsReversedPartsBackwards) {
  node->setPosition(0, 0);
  reef::RefPtr<Sequence> forward =
      Sequence::create(reef::MoveBy::create(0.5f, {10, 0}), record(1), reef::MoveBy::create(0.5f, {0, 20}));
  // Built before the forward run and used 60 frames later, so it needs an owner to survive the
  // pool being drained at each frame's end.
  reef::RefPtr<Sequence> backward = forward->reverse();
  ASSERT_TRUE(backward);
  node->runAction(forward.get());
  frames(60);
  EXPECT_EQ(node->getPosition(), Vec2(10, 20));
  node->runAction(backward.get());
  // The (0, 20) move is undone first, so y is back at 0 while x is still 10. The call in the
  // middle has been reached again and logs a second 1.
  frames(30);
  EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
  EXPECT_EQ(log, (std::vector<int>{1, 1}));
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
  // A part without a reverse makes the whole sequence irreversible.
  reef::RefPtr<Sequence> placed = Sequence::create(reef::Place::create({1, 1}), DelayTime::create(1));
  EXPECT_EQ(placed->reverse(), nullptr);
}

TEST_F(CompositionTest, EasedProgressGoingBackDoesNotRunCallsAgain) {
  node->setScale(1);
  // The call sits at 0.9 of the 1 s. BounceOut passes 0.9 early, falls back to about 0.766 at half
  // time, which is a scale of 1 + 0.766 / 0.9 = 1.85, and then climbs past 0.9 again. The call
  // must count only the first crossing.
  node->runAction(reef::EaseAction::create(
      Sequence::create(reef::ScaleTo::create(0.9f, 2), record(1), reef::ScaleTo::create(0.1f, 3)),
      reef::easing::Curve::BounceOut));
  // Starts above any scale reached here and is updated only after the call has fired, so a value
  // below 2 proves that progress really went back across it.
  float lowest = 10;
  for (int i = 0; i < 59; ++i) {
    frames(1);
    if (!log.empty()) lowest = std::min(lowest, node->getScaleX());
  }
  // The bounces dip back into the first part (below 0.9 of the way).
  EXPECT_LT(lowest, 2);
  frames(1);
  EXPECT_EQ(log, (std::vector<int>{1}));
  EXPECT_EQ(node->getScaleX(), 3);
}

TEST_F(CompositionTest, SpawnRunsPartsTogetherAndLeavesEndedOnesAlone) {
  node->setPosition(0, 0);
  node->runAction(
      reef::Spawn::create(reef::MoveTo::create(0.5f, {50, 0}), reef::RotateBy::create(1, 90), record(1)));
  frames(1);
  EXPECT_EQ(log, (std::vector<int>{1}));
  frames(29);
  EXPECT_EQ(node->getPosition(), Vec2(50, 0));
  EXPECT_NEAR(node->getRotation(), 45, 1e-3);
  node->setPosition(-1, -1);  // the ended move must not put it back
  frames(29);
  EXPECT_EQ(node->getPosition(), Vec2(-1, -1));
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  // The spawn lasts as long as its longest part, the 1 s rotation, so it is still running after
  // frame 59 and ends here.
  frames(1);
  EXPECT_EQ(node->getRotation(), 90);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(log, (std::vector<int>{1}));
}

TEST_F(CompositionTest, ReversedSpawnEndsAllPartsTogether) {
  node->setPosition(0, 0);
  reef::RefPtr<reef::Spawn> forward =
      reef::Spawn::create(reef::MoveBy::create(0.5f, {50, 0}), reef::RotateBy::create(1, 90));
  reef::RefPtr<reef::Spawn> backward = forward->reverse();
  ASSERT_TRUE(backward);
  // Reversal keeps the full length. Forward, the move filled the first half and idled in the
  // second, so mirrored in time it has to idle first.
  EXPECT_EQ(backward->getDuration(), 1.0f);
  node->runAction(forward.get());
  frames(60);
  node->runAction(backward.get());
  frames(30);
  // The shorter part waits for the first half, then moves back.
  EXPECT_NEAR(node->getPositionX(), 50, 1e-4);
  EXPECT_NEAR(node->getRotation(), 45, 1e-3);
  frames(30);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
  EXPECT_NEAR(node->getRotation(), 0, 1e-4);
}

TEST_F(CompositionTest, RepeatRunsRoundsFromWhereThePreviousEnded) {
  node->setPosition(0, 0);
  // Each round's MoveBy starts from where the node stands, giving 10, 20 and 30. The action is
  // dropped in the same frame as the third call.
  node->runAction(reef::Repeat::create(Sequence::create(reef::MoveBy::create(0.5f, {10, 0}), record(1)), 3));
  EXPECT_EQ(frameOfNextCall(log, 100), 30);
  EXPECT_EQ(node->getPositionX(), 10);
  EXPECT_EQ(frameOfNextCall(log, 100), 30);
  EXPECT_EQ(frameOfNextCall(log, 100), 30);
  EXPECT_EQ(node->getPositionX(), 30);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  frames(60);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(CompositionTest, RepeatOfAnInstantRunsEveryRoundInOneFrame) {
  node->runAction(reef::Repeat::create(record(7), 3));
  // Zero rounds means the inner action never runs, yet the repeat itself still has to end; an 8 in
  // the log would show a stray round.
  node->runAction(reef::Repeat::create(record(8), 0));
  frames(1);
  EXPECT_EQ(log, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositionTest, RepeatInALongFrameRunsEachRound) {
  node->setRotation(0);
  node->runAction(reef::Repeat::create(Sequence::create(reef::RotateBy::create(0.25f, 10), record(1)), 4));
  // 0.6 s holds two full rounds of 0.25 s, which is 20 degrees and two calls. The 0.1 s left is
  // 0.4 of a round and adds 4 degrees. The next frame overshoots the end and must stop at four
  // rounds, 40 degrees.
  frames(1, 0.6f);
  EXPECT_EQ(log.size(), 2u);
  EXPECT_NEAR(node->getRotation(), 24, 1e-3);
  frames(1, 5);
  EXPECT_EQ(log.size(), 4u);
  EXPECT_EQ(node->getRotation(), 40);
}

TEST_F(CompositionTest, ReversedRepeat) {
  node->setPosition(0, 0);
  reef::RefPtr<reef::Repeat> forward = reef::Repeat::create(reef::MoveBy::create(0.25f, {3, 4}), 4);
  reef::RefPtr<reef::Repeat> backward = forward->reverse();
  ASSERT_TRUE(backward);
  node->runAction(forward.get());
  frames(60);
  EXPECT_EQ(node->getPosition(), Vec2(12, 16));
  node->runAction(backward.get());
  frames(60);
  EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
  EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
}

TEST_F(CompositionTest, RepeatForeverStartsEachRoundOnTheFrameThePreviousEnds) {
  reef::RefPtr<reef::RepeatForever> forever =
      reef::RepeatForever::create(Sequence::create(DelayTime::create(1), record(1)));
  node->runAction(forever.get());
  std::vector<int> callFrames;
  // A round that began one frame late would shift every later call, giving 60, 121, 182 and so on.
  // Ten rounds make even a small drift visible.
  for (int frame = 1; frame <= 600; ++frame) {
    const size_t before = log.size();
    frames(1);
    if (log.size() > before) callFrames.push_back(frame);
  }
  EXPECT_EQ(callFrames, (std::vector<int>{60, 120, 180, 240, 300, 360, 420, 480, 540, 600}));
  EXPECT_FALSE(forever->isDone());
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositionTest, RepeatForeverCatchesUpAfterALongFrame) {
  node->runAction(reef::RepeatForever::create(Sequence::create(record(1), DelayTime::create(1))));
  frames(1);
  EXPECT_EQ(log.size(), 1u);
  // Frame 1 already used 1/60 s of the delay, so the time is now about 3.52 s. New rounds began at
  // 1, 2 and 3 s, which adds three calls to the first.
  frames(1, 3.5f);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(CompositionTest, RepeatForeverWithoutDurationRunsOncePerFrame) {
  // A round here takes no time, so catching up on the frame's time would never finish. One round
  // per frame is the rule that keeps the update from looping for ever.
  node->runAction(reef::RepeatForever::create(Sequence::create(record(1))));
  frames(5);
  EXPECT_EQ(log.size(), 5u);
  node->stopAllActions();
  frames(5);
  EXPECT_EQ(log.size(), 5u);
}

}  // namespace
}  // namespace actions_test
