/*
 * Advances each track's current entry through time, fires the listeners for what that time passed,
 * and hands over to queued entries when they are due. An update first gathers the notices of a
 * time span, then dispatches them, because a listener may change any track while it runs. After
 * each callback the code therefore looks the track up again and stops if its entry was replaced.
 * Posing is separate: apply reads the times that update left behind and should follow every
 * update, since the next one discards the recorded end poses.
 */
#include "anim/AnimationState.h"

#include <cmath>
#include <limits>

#include "anim/Skeleton.h"
#include "base/Log.h"

namespace reef {
namespace {

// Frame times are sums of float steps; a key this close is reached, so that
// sixty 1/60 s frames complete a one-second animation.
constexpr double kTimeEpsilon = 1e-5;
// A listener that keeps queueing zero-length entries must not stall a frame.
constexpr int kMaxHandoversPerUpdate = 64;

// The animation time an entry ended at: a loop that ends on a loop boundary
// shows its last frame, not its first.
float endTime(const TrackEntry& entry) {
  const double duration = entry.animation().duration();
  if (duration <= 0) return 0;
  const double played = std::max(0.0, entry.trackTime());
  if (!entry.loop()) return static_cast<float>(std::min(played, duration));
  // For a 2 s loop, 4 s played leaves remainder 0 and returns 2, while 5 s played returns 1.
  const double within = std::fmod(played, duration);
  return static_cast<float>(within < kTimeEpsilon && played > 0 ? duration : within);
}

}  // namespace

std::shared_ptr<TrackEntry> AnimationState::makeEntry(int trackIndex, const std::string& animationName,
                                                      bool loop) {
  if (trackIndex < 0 || trackIndex >= kMaxTracks) {
    REEF_LOG_ERROR("skeleton %s: track %d is out of range", data_->name.c_str(), trackIndex);
    return nullptr;
  }
  const Animation* animation = data_->findAnimation(animationName);
  if (!animation) {
    REEF_LOG_ERROR("skeleton %s: unknown animation \"%s\"", data_->name.c_str(), animationName.c_str());
    return nullptr;
  }
  // Tracks are created on demand, so using track 3 first also creates empty tracks 0 to 2. This
  // can move the vector's storage, so a Track reference must not be used after a listener has run.
  if (static_cast<int>(tracks_.size()) <= trackIndex) {
    tracks_.resize(trackIndex + 1);
    // Room for the usual hand-overs of an update, so a track's first one allocates nothing.
    for (Track& track : tracks_) track.endedThisUpdate.reserve(2);
  }
  return std::make_shared<TrackEntry>(*animation, trackIndex, loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& animationName, bool loop) {
  std::shared_ptr<TrackEntry> entry = makeEntry(trackIndex, animationName, loop);
  if (!entry) return nullptr;
  Track& track = tracks_[trackIndex];
  // The old entry is held here so that the pointer passed to the end listener stays valid. The new
  // entry is already in place by then, so the listener sees the track in its final state.
  std::shared_ptr<TrackEntry> previous = std::move(track.current);
  track.queue.clear();
  track.current = entry;
  if (previous) notifyEnd(trackIndex, previous.get());
  // Looked up by index again because the end listener may have grown the track list or replaced
  // this entry; in the latter case the caller gets null.
  return tracks_[trackIndex].current == entry ? entry.get() : nullptr;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& animationName, bool loop,
                                         float delay) {
  std::shared_ptr<TrackEntry> entry = makeEntry(trackIndex, animationName, loop);
  if (!entry) return nullptr;
  Track& track = tracks_[trackIndex];
  const TrackEntry* last = !track.queue.empty() ? track.queue.back().get() : track.current.get();
  if (!last) {
    // On an empty track the delay becomes negative track time: a delay of 0.5 starts at -0.5, and
    // the entry neither fires nor poses until it reaches 0.
    entry->trackTime_ = -std::max(0.0f, delay);
    track.current = entry;
    return entry.get();
  }
  if (delay > 0) {
    // A start time is measured on the track time of the entry before it, not on the time since
    // this call.
    entry->startAt_ = delay;
  } else {
    const double duration = last->animation().duration();
    const double played = std::max(0.0, last->trackTime_);
    double end = played;
    // A loop ends at its next boundary: with a duration of 2 and 3 s played, end is 4, and a delay
    // of -0.5 gives 3.5. Without looping the same numbers give 3, as the end cannot lie before the
    // time already played.
    if (duration > 0)
      end = last->loop() ? duration * (1 + std::floor(played / duration)) : std::max(duration, played);
    entry->startAt_ = end + delay;
  }
  track.queue.push_back(entry);
  return entry.get();
}

TrackEntry* AnimationState::current(int trackIndex) const {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return nullptr;
  return tracks_[trackIndex].current.get();
}

void AnimationState::clearTrack(int trackIndex) {
  if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks_.size())) return;
  Track& track = tracks_[trackIndex];
  track.queue.clear();
  std::shared_ptr<TrackEntry> previous = std::move(track.current);
  if (previous) notifyEnd(trackIndex, previous.get());
}

void AnimationState::clearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

void AnimationState::update(float dt) {
  const double delta = static_cast<double>(dt) * timeScale_;
  for (Track& track : tracks_) track.endedThisUpdate.clear();
  // Indexing stays valid when a listener adds tracks during the loop; iterators or references
  // would not.
  for (size_t i = 0; i < tracks_.size(); ++i) advance(static_cast<int>(i), delta);
}

void AnimationState::advance(int trackIndex, double delta) {
  // Borrows the kept list (a listener that updates again gets an empty one)
  // and hands it back on every way out, so steady updates allocate nothing.
  struct Borrowed {
    std::vector<Notice>& home;
    std::vector<Notice> list = std::move(home);
    ~Borrowed() { home = std::move(list); }
  } borrowed{spareNotices_};
  std::vector<Notice>& notices = borrowed.list;
  for (int handover = 0; handover <= kMaxHandoversPerUpdate; ++handover) {
    // Shared copies keep both entries alive while listeners clear or replace the track, which also
    // keeps the identity checks below reliable.
    const std::shared_ptr<TrackEntry> entry = tracks_[trackIndex].current;
    if (!entry) return;
    const std::shared_ptr<TrackEntry> next =
        tracks_[trackIndex].queue.empty() ? nullptr : tracks_[trackIndex].queue.front();
    const double from = entry->trackTime_;
    const double to = from + delta * entry->timeScale_;
    const bool handsOver = next && to + kTimeEpsilon >= next->startAt_;
    // The entry stops at the hand-over point, so its keys beyond that do not fire. If that point
    // has already passed, time stays at from rather than running backwards.
    const double reached = handsOver ? std::max(from, next->startAt_) : to;

    notices.clear();
    gather(*entry, from, reached, notices);
    // Stored before dispatching, so listeners read the new time and an entry they queue is
    // scheduled from it.
    entry->trackTime_ = reached;
    entry->advanced_ = true;
    for (const Notice& notice : notices) {
      dispatch(trackIndex, entry.get(), notice);
      if (tracks_[trackIndex].current != entry) return;
    }
    if (!handsOver) return;

    Track& track = tracks_[trackIndex];
    // A listener may have emptied or refilled the queue; the hand-over is then dropped for this
    // update.
    if (track.queue.empty() || track.queue.front() != next) return;
    track.queue.pop_front();
    track.current = next;
    track.endedThisUpdate.emplace_back(entry, endTime(*entry));
    notifyEnd(trackIndex, entry.get());
    if (tracks_[trackIndex].current != next) return;
    // The unused time is converted back to unscaled time for the next entry. With a delta of 0.5,
    // scale 2, from 1 and a start at 1.5, to is 2 and 0.25 is passed on. A scale of 0 passes on
    // nothing, avoiding a division by zero.
    delta = entry->timeScale_ != 0 ? std::max(0.0, to - reached) / entry->timeScale_ : 0.0;
  }
}

void AnimationState::gather(TrackEntry& entry, double from, double to, std::vector<Notice>& notices) const {
  // The first advance includes its start time, so that keys at 0 fire even for an update of zero time.
  const bool includeFrom = !entry.advanced_;
  // After the first advance the span excludes its start and includes its end, so a key on the
  // border of two updates fires in the first of them and not again.
  const auto reached = [&](double time) {
    return time <= to + kTimeEpsilon &&
           (includeFrom ? time >= from - kTimeEpsilon : time > from + kTimeEpsilon);
  };
  if (!entry.started_ && reached(0)) {
    entry.started_ = true;
    notices.push_back({Notice::Kind::Start});
  }
  if (to + kTimeEpsilon < 0) return;

  const Animation& animation = entry.animation();
  const double duration = animation.duration();
  const auto gatherLoop = [&](double offset) {
    for (const AnimationEvent& event : animation.events()) {
      if (reached(offset + event.time)) notices.push_back({Notice::Kind::Event, &event});
    }
    if (reached(offset + duration)) notices.push_back({Notice::Kind::Complete});
  };
  // A loop without duration is treated as a single pass, since the loop numbers below divide by
  // the duration.
  if (!entry.loop() || duration <= 0) {
    gatherLoop(0);
    return;
  }
  // With a duration of 1, going from 0.9 to 1.2 visits loops 0 and 1: the late keys and completion
  // of the first, then the early keys of the second.
  const double firstLoop = std::max(0.0, std::floor((from - kTimeEpsilon) / duration));
  const double lastLoop = std::floor((to + kTimeEpsilon) / duration);
  for (double loop = firstLoop; loop <= lastLoop; ++loop) gatherLoop(loop * duration);
}

void AnimationState::dispatch(int trackIndex, TrackEntry* entry, const Notice& notice) {
  // Copies, so that a listener may replace itself while it runs.
  switch (notice.kind) {
    case Notice::Kind::Start:
      if (TrackListener listener = startListener_) listener(trackIndex, entry);
      break;
    case Notice::Kind::Event:
      if (EventListener listener = eventListener_) listener(trackIndex, entry, *notice.event);
      break;
    case Notice::Kind::Complete:
      // Counted before the call, so the listener sees a total that includes this completion.
      ++entry->completedCount_;
      if (TrackListener listener = completeListener_) listener(trackIndex, entry);
      break;
  }
}

void AnimationState::notifyEnd(int trackIndex, TrackEntry* entry) {
  if (TrackListener listener = endListener_) listener(trackIndex, entry);
}

void AnimationState::apply(Skeleton& skeleton) const {
  for (const Track& track : tracks_) {
    // What the next entry does not key keeps the pose the last one ended with.
    for (const auto& [ended, time] : track.endedThisUpdate) ended->animation().apply(skeleton, time);
    // Negative time means the entry is still waiting out its delay, so it must not pose the
    // skeleton yet.
    if (track.current && track.current->trackTime_ >= 0) {
      track.current->animation().apply(skeleton, track.current->animationTime());
    }
  }
}

}  // namespace reef
