// The scheduler: per-target callbacks with interval, repeat, delay and pause,
// keyed so that scheduling the same key on a target replaces the pending one,
// and a locked queue through which other threads hand work to the main thread.
//
// Timing: a callback scheduled during a frame starts counting on the next
// update. With interval 0 it runs on every update; otherwise it runs on the
// first update at which the time since scheduling reaches `delay` (or
// `interval` when there is no delay), then every `interval`. It runs at most
// once per update and receives the time since its previous run. `repeat`
// counts runs after the first; kRepeatForever never ends.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace reef {

class Scheduler {
 public:
  using Callback = std::function<void(float dt)>;
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  Scheduler();
  ~Scheduler();

  void schedule(Callback callback, const void* target, const std::string& key, float interval,
                unsigned repeat, float delay, bool paused);
  void scheduleOnce(Callback callback, const void* target, const std::string& key, float delay);
  void unschedule(const std::string& key, const void* target);
  void unscheduleAllForTarget(const void* target);
  void unscheduleAll();
  bool isScheduled(const std::string& key, const void* target) const;

  void pauseTarget(const void* target);
  void resumeTarget(const void* target);
  bool isTargetPaused(const void* target) const;

  // Thread-safe: runs `task` on the main thread at the start of the next update.
  void performInMainThread(std::function<void()> task);

  // Scales the time that callbacks see (1 = real time).
  void setTimeScale(float scale) { timeScale_ = scale; }
  float getTimeScale() const { return timeScale_; }

  // One frame: drains the main-thread queue, then runs what is due.
  void update(float dt);

 private:
  struct Entry;
  void drainMainThreadQueue();
  Entry* find(const std::string& key, const void* target) const;

  std::vector<std::unique_ptr<Entry>> entries_;
  // Sorted; a vector keeps its room, so pausing a node that leaves the scene allocates nothing.
  std::vector<const void*> pausedTargets_;
  bool updating_ = false;
  float timeScale_ = 1;

  std::mutex queueMutex_;
  std::vector<std::function<void()>> mainThreadQueue_;
  std::vector<std::function<void()>> spareQueue_;  // main thread only
};

}  // namespace reef
