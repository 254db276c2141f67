// Plays animations on numbered tracks, with queued entries, time scales and
// listeners (start, event, complete, end). Semantics: docs/formats/skeleton.md.
//
//   AnimationState state(data);
//   state.setAnimation(0, "start01", false);
//   state.addAnimation(0, "start02", true, 0);   // after start01 ends
//   state.setCompleteListener([](int track, TrackEntry* entry) { ... });
//   every frame: state.update(dt); state.apply(skeleton); skeleton.updateWorldTransform();
//
// Listeners may set, add or clear animations (on any track) while they run; a
// track changed by a listener goes on from its new entry in the next update.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/AnimationEvent.h"
#include "anim/SkeletonData.h"
#include "anim/TrackEntry.h"

namespace reef {

class Skeleton;

class AnimationState {
 public:
  using TrackListener = std::function<void(int trackIndex, TrackEntry* entry)>;
  using EventListener = std::function<void(int trackIndex, TrackEntry* entry, const AnimationEvent& event)>;

  static constexpr int kMaxTracks = 16;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Replaces the track's entry and queue; nullptr (one error line) for an
  // unknown animation or a track outside 0 to kMaxTracks - 1.
  TrackEntry* setAnimation(int trackIndex, const std::string& animationName, bool loop);
  // Queues after the track's last entry (see the format page for `delay`).
  TrackEntry* addAnimation(int trackIndex, const std::string& animationName, bool loop, float delay);
  TrackEntry* current(int trackIndex) const;
  void clearTrack(int trackIndex);
  void clearTracks();

  // Advances every track by dt seconds (times the time scales) and fires the listeners.
  void update(float dt);
  // Poses the skeleton from the current entries, lower tracks first.
  void apply(Skeleton& skeleton) const;

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale; }

  void setStartListener(TrackListener listener) { startListener_ = std::move(listener); }
  void setEndListener(TrackListener listener) { endListener_ = std::move(listener); }
  void setCompleteListener(TrackListener listener) { completeListener_ = std::move(listener); }
  void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::deque<std::shared_ptr<TrackEntry>> queue;
    // Entries that handed over to a queued one during the last update, with
    // the time they ended at: apply shows their end before the next entry.
    std::vector<std::pair<std::shared_ptr<TrackEntry>, float>> endedThisUpdate;
  };
  struct Notice {
    enum class Kind { Start, Event, Complete } kind;
    const AnimationEvent* event = nullptr;
  };

  std::shared_ptr<TrackEntry> makeEntry(int trackIndex, const std::string& animationName, bool loop);
  void advance(int trackIndex, double delta);
  void gather(TrackEntry& entry, double from, double to, std::vector<Notice>& notices) const;
  void dispatch(int trackIndex, TrackEntry* entry, const Notice& notice);
  void notifyEnd(int trackIndex, TrackEntry* entry);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  float timeScale_ = 1;
  TrackListener startListener_, endListener_, completeListener_;
  EventListener eventListener_;
  std::vector<Notice> spareNotices_;
};

}  // namespace reef
