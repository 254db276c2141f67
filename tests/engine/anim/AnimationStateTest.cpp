/*
 * Pins down when an animation track starts, fires events, completes and ends. The fixture loads
 * the box skeleton, installs listeners that write text lines into a log, and numbers the update
 * steps, so a test can compare both the timing and the order of callbacks. Tests change a track
 * with setAnimation(), addAnimation() or clearTrack(), then move time on with update(). The last
 * two tests also call apply() to check the pose that the tracks give a Skeleton.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AnimFixtures.h"
#include "anim/AnimationState.h"
#include "anim/Skeleton.h"
#include "base/Log.h"

namespace {

using reef::AnimationState;
using reef::TrackEntry;

constexpr float kFrame = 1.0f / 60;

// Records every callback as "<frame> <what> <track> <animation>[ <event>]".
class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = anim_test::loadBox();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null state_.
    ASSERT_NE(data_, nullptr);
    state_ = std::make_unique<AnimationState>(data_);
    // Builds one listener per callback kind. The label is captured as a pointer, which is fine for
    // the string literals passed below but not for a temporary string.
    const auto note = [this](const char* what) {
      return [this, what](int track, TrackEntry* entry) { record(what, track, entry, ""); };
    };
    state_->setStartListener(note("start"));
    state_->setEndListener(note("end"));
    state_->setCompleteListener(note("complete"));
    state_->setEventListener([this](int track, TrackEntry* entry, const reef::AnimationEvent& event) {
      record("event", track, entry, event.name());
      lastEvent_ = event;
    });
  }

  // Copies the name into the line while the callback runs, so the log never refers back to an
  // entry that may be gone later.
  void record(const char* what, int track, TrackEntry* entry, const std::string& event) {
    std::ostringstream line;
    line << frame_ << ' ' << what << ' ' << track << ' ' << entry->animationName();
    if (!event.empty()) line << ' ' << event;
    log_.push_back(line.str());
  }

  void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
      // Counted before the update, so callbacks from the first step are logged as frame 1.
      ++frame_;
      state_->update(kFrame);
    }
  }

  std::shared_ptr<reef::SkeletonData> data_;
  std::unique_ptr<AnimationState> state_;
  std::vector<std::string> log_;
  reef::AnimationEvent lastEvent_;
  // Only runFrames() advances this. Callbacks fired by a direct update() or setAnimation() carry
  // the number of the last frame run, or 0.
  int frame_ = 0;
};

// The drop animation lasts 1 s with events at 0.5 s and 1 s, hence frames 30 and 60. An event on
// the very end comes before the completion. The 30 extra frames show that nothing fires twice.
TEST_F(AnimationStateTest, ATrackFiresItsEventsAndCompletesAtItsEnd) {
  TrackEntry* drop = state_->setAnimation(0, "drop", false);
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(state_->current(0), drop);
  runFrames(90);
  EXPECT_EQ(log_, (std::vector<std::string>{"1 start 0 drop", "30 event 0 drop sound",
                                            "60 event 0 drop sparkle", "60 complete 0 drop"}));
  EXPECT_FLOAT_EQ(lastEvent_.floatValue, 2.5f);
  // A finished entry stays current and holds its last pose.
  EXPECT_EQ(state_->current(0), drop);
  EXPECT_EQ(drop->completedCount(), 1);
  EXPECT_FLOAT_EQ(drop->animationTime(), 1.0f);
}

// The stand animation lasts 0.5 s and has its event at time 0. At a loop end the old loop
// completes first, then the new loop's event fires in the same frame.
TEST_F(AnimationStateTest, ALoopCompletesAtEveryLoopEndAndRepeatsItsEvents) {
  state_->setAnimation(0, "stand", true);
  runFrames(90);
  EXPECT_EQ(log_, (std::vector<std::string>{"1 start 0 stand", "1 event 0 stand sparkle",
                                            "30 complete 0 stand", "30 event 0 stand sparkle",
                                            "60 complete 0 stand", "60 event 0 stand sparkle",
                                            "90 complete 0 stand", "90 event 0 stand sparkle"}));
}

// The second zero-length update must stay silent: an event already fired at time 0 isn't repeated
// while time stands still.
TEST_F(AnimationStateTest, AnUpdateOfZeroTimeFiresTheEventsAtTimeZero) {
  state_->setAnimation(0, "stand", true);
  state_->update(0);
  EXPECT_EQ(log_, (std::vector<std::string>{"0 start 0 stand", "0 event 0 stand sparkle"}));
  state_->update(0);
  EXPECT_EQ(log_.size(), 2u);
}

TEST_F(AnimationStateTest, AQueuedAnimationFollowsWhenTheCurrentOneEnds) {
  state_->setAnimation(0, "drop", false);
  // A delay of 0 means "when the previous entry ends", not "at once".
  TrackEntry* stand = state_->addAnimation(0, "stand", true, 0);
  ASSERT_NE(stand, nullptr);
  std::string currentAtCompletion;
  // Replaces the fixture's listener. It notes which entry is current during the first completion:
  // still drop, because end and start for the change-over come after complete.
  state_->setCompleteListener([&](int, TrackEntry* entry) {
    if (currentAtCompletion.empty()) currentAtCompletion = state_->current(0)->animationName();
    record("complete", 0, entry, "");
  });
  runFrames(59);
  EXPECT_EQ(state_->current(0)->animationName(), "drop");
  runFrames(1);
  EXPECT_EQ(currentAtCompletion, "drop");
  EXPECT_EQ(state_->current(0), stand);
  runFrames(30);
  EXPECT_EQ(log_, (std::vector<std::string>{"1 start 0 drop", "30 event 0 drop sound",
                                            "60 event 0 drop sparkle", "60 complete 0 drop", "60 end 0 drop",
                                            "60 start 0 stand", "60 event 0 stand sparkle",
                                            "90 complete 0 stand", "90 event 0 stand sparkle"}));
}

// Frame 40 is 10 frames into the second 30-frame loop, so the change waits until frame 60 instead
// of cutting that loop short.
TEST_F(AnimationStateTest, QueueingAfterALoopWaitsForTheLoopInProgress) {
  state_->setAnimation(0, "stand", true);
  runFrames(40);  // into the second loop
  state_->addAnimation(0, "drop", false, 0);
  runFrames(19);
  EXPECT_EQ(state_->current(0)->animationName(), "stand");
  runFrames(1);  // frame 60: the second loop ends
  EXPECT_EQ(state_->current(0)->animationName(), "drop");
}

// 0.25 s is 15 frames, so open cuts into stand's first loop at frame 15. It lasts 0.4 s, or 24
// frames, which puts drop at 15 + 24 = 39.
TEST_F(AnimationStateTest, APositiveDelayCountsFromThePreviousEntrysStart) {
  state_->setAnimation(0, "stand", true);
  state_->addAnimation(0, "open", false, 0.25f);
  state_->addAnimation(0, "drop", false, 0);  // after open ends, 0.4 s later
  runFrames(14);
  EXPECT_EQ(state_->current(0)->animationName(), "stand");
  runFrames(1);
  EXPECT_EQ(state_->current(0)->animationName(), "open");
  runFrames(23);
  EXPECT_EQ(state_->current(0)->animationName(), "open");
  runFrames(1);
  EXPECT_EQ(state_->current(0)->animationName(), "drop");
}

// Of the 2 s, drop uses one and the second is handed to stand: two full loops of 0.5 s and the
// event that opens the third. The track time stays at 1.0, so it isn't wrapped at loop ends.
TEST_F(AnimationStateTest, ALongStepCarriesLeftOverTimeAcrossEntriesInOrder) {
  state_->setAnimation(0, "drop", false);
  state_->addAnimation(0, "stand", true, 0);
  state_->update(2.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "0 start 0 drop", "0 event 0 drop sound", "0 event 0 drop sparkle", "0 complete 0 drop",
                      "0 end 0 drop", "0 start 0 stand", "0 event 0 stand sparkle", "0 complete 0 stand",
                      "0 event 0 stand sparkle", "0 complete 0 stand", "0 event 0 stand sparkle"}));
  EXPECT_NEAR(state_->current(0)->trackTime(), 1.0, 1e-6);
}

// A 1 s animation must complete in exactly fps frames. If the summed steps fell just short and
// were compared strictly, 50 fps would need a 51st frame.
TEST_F(AnimationStateTest, FramesOfAnyRateReachKeysOnTime) {
  // Some float frame times round below the exact value (0.02f), some above (1/60.f).
  for (int fps : {24, 30, 50, 60, 120}) {
    SCOPED_TRACE(fps);
    TrackEntry* drop = state_->setAnimation(0, "drop", false);
    int framesToComplete = 0;
    // The limit of 1000 turns a completion that never comes into a failed test instead of an
    // endless loop.
    while (drop->completedCount() == 0 && framesToComplete < 1000) {
      state_->update(1.0f / static_cast<float>(fps));
      ++framesToComplete;
    }
    EXPECT_EQ(framesToComplete, fps);
  }
}

// At double speed the 1 s drop completes on frame 30. Then the state returns to normal speed and
// one entry runs at half speed: stand's 0.5 s take 60 frames, from 30 to 90.
TEST_F(AnimationStateTest, TimeScalesSpeedUpAndSlowDown) {
  state_->setTimeScale(2);
  state_->setAnimation(0, "drop", false);
  runFrames(30);
  EXPECT_EQ(log_.back(), "30 complete 0 drop");

  log_.clear();
  state_->setTimeScale(1);
  state_->setAnimation(1, "stand", false)->setTimeScale(0.5f);
  runFrames(60);
  EXPECT_EQ(log_.back(), "90 complete 1 stand");
}

// The old entry ends inside the setAnimation() call, still at frame 10, while the new one starts
// with the next update, frame 11. Its 24 frames end at 34, and the queued stand never appears.
TEST_F(AnimationStateTest, SettingAnAnimationEndsTheCurrentOneAndDropsTheQueue) {
  state_->setAnimation(0, "drop", false);
  state_->addAnimation(0, "stand", true, 0);
  runFrames(10);
  TrackEntry* open = state_->setAnimation(0, "open", false);
  runFrames(60);
  EXPECT_EQ(state_->current(0), open);
  EXPECT_EQ(log_, (std::vector<std::string>{"1 start 0 drop", "10 end 0 drop", "11 start 0 open",
                                            "34 complete 0 open"}));
}

TEST_F(AnimationStateTest, ListenersMayChangeTheTrackWhileTheyRun) {
  // A completion that starts the next animation, as a tap reaction does.
  state_->setCompleteListener([&](int track, TrackEntry* entry) {
    record("complete", track, entry, "");
    // The name check keeps stand's own completions from restarting it. Drop ends at once, inside
    // this call, and stand starts in the following update.
    if (entry->animationName() == "drop") state_->setAnimation(0, "stand", true);
  });
  state_->setAnimation(0, "drop", false);
  runFrames(61);
  EXPECT_EQ(state_->current(0)->animationName(), "stand");
  EXPECT_EQ(log_, (std::vector<std::string>{"1 start 0 drop", "30 event 0 drop sound",
                                            "60 event 0 drop sparkle", "60 complete 0 drop", "60 end 0 drop",
                                            "61 start 0 stand", "61 event 0 stand sparkle"}));

  // An event that clears its own track stops the rest of that update.
  log_.clear();
  // Two seconds would reach the second event and the completion, but the first event clears the
  // track, so only the end follows. Recording before clearing puts the event line ahead of the end
  // line.
  state_->setEventListener([&](int track, TrackEntry* entry, const reef::AnimationEvent& event) {
    record("event", track, entry, event.name());
    state_->clearTrack(track);
  });
  state_->setAnimation(0, "drop", false);
  state_->update(2.0f);
  EXPECT_EQ(state_->current(0), nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"61 end 0 stand", "61 start 0 drop", "61 event 0 drop sound",
                                            "61 end 0 drop"}));
}

// Unknown names and the track numbers -1 and kMaxTracks are refused with null and one error line
// per call, and the running entry stays current.
TEST_F(AnimationStateTest, UnknownAnimationsAndTracksLeaveTheStateAlone) {
  TrackEntry* drop = state_->setAnimation(0, "drop", false);
  reef::clearErrorLines();
  EXPECT_EQ(state_->setAnimation(0, "fly", true), nullptr);
  EXPECT_EQ(state_->addAnimation(0, "fly", true, 0), nullptr);
  EXPECT_EQ(state_->setAnimation(-1, "drop", true), nullptr);
  EXPECT_EQ(state_->setAnimation(AnimationState::kMaxTracks, "drop", true), nullptr);
  EXPECT_EQ(reef::errorLines().size(), 4u);
  EXPECT_EQ(state_->current(0), drop);
  EXPECT_EQ(state_->current(5), nullptr);
}

TEST_F(AnimationStateTest, HigherTracksArePosedLast) {
  reef::Skeleton skeleton(data_);
  state_->setAnimation(0, "stand", true);
  state_->setAnimation(1, "open", false);
  state_->update(0.1f);
  state_->apply(skeleton);
  // Open turns the lid 90 degrees in 0.4 s, so 0.1 s gives 22.5.
  EXPECT_NEAR(skeleton.findBone("lid")->rotation, 22.5f, 1e-3);  // open wins over stand
  EXPECT_FLOAT_EQ(skeleton.findBone("lid")->scaleX, 1);          // only stand keys scale

  // Track 0 kept its time while it was covered, so stand is now posed at 0.1 + 0.025 = 0.125 s.
  state_->clearTrack(1);
  state_->update(0.025f);
  state_->apply(skeleton);
  EXPECT_NEAR(skeleton.findBone("lid")->rotation, 5.0f, 1e-3);
}

// The 0.5 s wait is 30 frames. On frame 30 the entry starts at its own time 0, where drop places
// the root at 200; its first event is another half second away.
TEST_F(AnimationStateTest, ADelayedFirstEntryWaitsBeforeItStarts) {
  reef::Skeleton skeleton(data_);
  state_->addAnimation(0, "drop", false, 0.5f);
  runFrames(29);
  state_->apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.findBone("root")->y, 0);  // not posed while waiting
  EXPECT_TRUE(log_.empty());
  runFrames(1);
  state_->apply(skeleton);
  EXPECT_EQ(log_, (std::vector<std::string>{"30 start 0 drop"}));
  EXPECT_NEAR(skeleton.findBone("root")->y, 200, 1e-3);
}

}  // namespace
