/*
 * Steps a scheduler by a fixed sixtieth of a second and counts callback runs, so timing is
 * expressed in whole frames and does not depend on a real clock. A callback is identified by a
 * target pointer and a string key; the targets here are addresses of local ints whose values are
 * not used. Each test builds its own scheduler, so nothing carries over.
 */
#include <gtest/gtest.h>

#include <thread>

#include "scene/Scheduler.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// The callback reads the loop's own counter by reference, so it records the frame being updated. A
// result of -1 means no run within 600 frames, or ten seconds.
int framesUntilFirstRun(float interval, float delay) {
  reef::Scheduler scheduler;
  int target = 0;
  int frame = 0, firstRun = -1;
  scheduler.schedule(
      [&](float) {
        if (firstRun < 0) firstRun = frame;
      },
      &target, "k", interval, 0, delay, false);
  for (frame = 1; frame <= 600 && firstRun < 0; ++frame) scheduler.update(kFrame);
  return firstRun;
}

TEST(Scheduler, FirstRunLandsOnTheFrameThatReachesTheTime) {
  // An interval of 0.02 is longer than one frame (0.0167), so it waits for the second. A delay
  // replaces the interval for the first run: 0.25 s is 15 frames, even with an interval of 0.5.
  // Sixty float steps must still count as a full second.
  struct Case {
    float interval, delay;
    int frame;
  } cases[] = {{0, 0, 1}, {1.0f, 0, 60}, {0.02f, 0, 2}, {0, 3.0f, 180}, {0.5f, 0.25f, 15}, {kFrame, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(framesUntilFirstRun(c.interval, c.delay), c.frame)
        << "interval " << c.interval << " delay " << c.delay;
  }
}

TEST(Scheduler, RepeatCountsRunsAfterTheFirst) {
  reef::Scheduler scheduler;
  int target = 0, runs = 0;
  // A repeat of 2 means three runs in all, after which the entry removes itself.
  scheduler.schedule([&](float) { ++runs; }, &target, "k", 0.1f, 2, 0, false);
  for (int i = 0; i < 120; ++i) scheduler.update(kFrame);
  EXPECT_EQ(runs, 3);
  EXPECT_FALSE(scheduler.isScheduled("k", &target));
}

TEST(Scheduler, SchedulingTheSameKeyReplacesThePendingCallback) {
  reef::Scheduler scheduler;
  int target = 0, first = 0, second = 0;
  scheduler.scheduleOnce([&](float) { ++first; }, &target, "SCHEDULE_CLEAR", 0.02f);
  // One frame brings the first callback to 0.0167 of its 0.02 s, so it would fire on the next
  // update if it were not replaced.
  scheduler.update(kFrame);
  scheduler.scheduleOnce([&](float) { ++second; }, &target, "SCHEDULE_CLEAR", 0.02f);
  for (int i = 0; i < 10; ++i) scheduler.update(kFrame);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST(Scheduler, PausedTargetsWaitAndKeepTheirTime) {
  reef::Scheduler scheduler;
  int target = 0, runs = 0;
  scheduler.scheduleOnce([&](float) { ++runs; }, &target, "k", 0.5f);
  // The wait is 30 frames. Twenty pass here, the hundred paused ones do not count, nine more make
  // 29, and the tenth completes it.
  for (int i = 0; i < 20; ++i) scheduler.update(kFrame);
  scheduler.pauseTarget(&target);
  for (int i = 0; i < 100; ++i) scheduler.update(kFrame);
  EXPECT_EQ(runs, 0);
  scheduler.resumeTarget(&target);
  for (int i = 0; i < 9; ++i) scheduler.update(kFrame);
  EXPECT_EQ(runs, 0);
  scheduler.update(kFrame);
  EXPECT_EQ(runs, 1);
}

TEST(Scheduler, CallbacksMayUnscheduleAndScheduleDuringAnUpdate) {
  reef::Scheduler scheduler;
  int a = 0, b = 0;
  int runsA = 0, runsB = 0, runsC = 0;
  scheduler.schedule(
      [&](float) {
        ++runsA;
        // "b" was due in this same update, after "a", and must lose its turn at once.
        scheduler.unschedule("b", &b);
      },
      &a, "a", 0, reef::Scheduler::kRepeatForever, 0, false);
  scheduler.schedule([&](float) { ++runsB; }, &b, "b", 0, reef::Scheduler::kRepeatForever, 0, false);
  scheduler.schedule(
      [&](float) {
        ++runsC;
        scheduler.schedule([&](float) { ++runsC; }, &b, "c2", 0, 0, 0, false);
      },
      &b, "c", 0, 0, 0, false);
  scheduler.update(kFrame);
  EXPECT_EQ(runsA, 1);
  EXPECT_EQ(runsB, 0);
  EXPECT_EQ(runsC, 1);  // the callback added during the update waits for the next one
  scheduler.update(kFrame);
  EXPECT_EQ(runsC, 2);
}

TEST(Scheduler, WorkFromOtherThreadsRunsOnTheNextUpdate) {
  reef::Scheduler scheduler;
  std::thread::id ranOn;
  std::thread worker([&] { scheduler.performInMainThread([&] { ranOn = std::this_thread::get_id(); }); });
  worker.join();
  // A default id means the work has only been queued, although the worker has already finished.
  EXPECT_EQ(ranOn, std::thread::id());
  scheduler.update(kFrame);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
