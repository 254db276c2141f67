#include "scene/Scheduler.h"

#include <algorithm>

#include "base/Log.h"

namespace reef {
namespace {

// Frame times are floats; summing 60 frames of 1/60 s must reach 1 s exactly.
constexpr double kTimeEpsilon = 1e-5;

}  // namespace

struct Scheduler::Entry {
  Callback callback;
  const void* target;
  std::string key;
  double interval;
  double delay;
  unsigned repeat;
  unsigned timesRun = 0;
  double elapsed = 0;  // since the last run (or since scheduling)
  bool removed = false;
  bool fresh = true;  // scheduled during the current update
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Entry* Scheduler::find(const std::string& key, const void* target) const {
  for (const auto& entry : entries_) {
    if (!entry->removed && entry->target == target && entry->key == key) return entry.get();
  }
  return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
  if (!callback) {
    REEF_LOG_ERROR("schedule: empty callback for key %s", key.c_str());
    return;
  }
  if (Entry* existing = find(key, target)) existing->removed = true;
  auto entry = std::make_unique<Entry>();
  entry->callback = std::move(callback);
  entry->target = target;
  entry->key = key;
  entry->interval = std::max(0.0f, interval);
  entry->delay = std::max(0.0f, delay);
  entry->repeat = repeat;
  entry->fresh = updating_;
  entries_.push_back(std::move(entry));
  if (paused) pauseTarget(target);
}

void Scheduler::scheduleOnce(Callback callback, const void* target, const std::string& key, float delay) {
  schedule(std::move(callback), target, key, 0, 0, delay, isTargetPaused(target));
}

void Scheduler::unschedule(const std::string& key, const void* target) {
  if (Entry* entry = find(key, target)) entry->removed = true;
}

void Scheduler::unscheduleAllForTarget(const void* target) {
  for (auto& entry : entries_) {
    if (entry->target == target) entry->removed = true;
  }
  resumeTarget(target);
}

void Scheduler::unscheduleAll() {
  for (auto& entry : entries_) entry->removed = true;
  pausedTargets_.clear();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
  return find(key, target) != nullptr;
}

void Scheduler::pauseTarget(const void* target) {
  const auto it = std::lower_bound(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (it == pausedTargets_.end() || *it != target) pausedTargets_.insert(it, target);
}

void Scheduler::resumeTarget(const void* target) {
  const auto it = std::lower_bound(pausedTargets_.begin(), pausedTargets_.end(), target);
  if (it != pausedTargets_.end() && *it == target) pausedTargets_.erase(it);
}

bool Scheduler::isTargetPaused(const void* target) const {
  return std::binary_search(pausedTargets_.begin(), pausedTargets_.end(), target);
}

void Scheduler::performInMainThread(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  mainThreadQueue_.push_back(std::move(task));
}

void Scheduler::drainMainThreadQueue() {
  // Tasks may queue more tasks; those wait for the next update. The spare
  // list keeps its capacity so that steady frames allocate nothing.
  std::vector<std::function<void()>> tasks = std::move(spareQueue_);
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (mainThreadQueue_.empty()) {
      spareQueue_ = std::move(tasks);
      return;
    }
    tasks.swap(mainThreadQueue_);
  }
  for (auto& task : tasks) task();
  tasks.clear();
  spareQueue_ = std::move(tasks);
}

void Scheduler::update(float frameDt) {
  drainMainThreadQueue();
  const double dt = static_cast<double>(frameDt) * timeScale_;
  updating_ = true;
  for (auto& entry : entries_) entry->fresh = false;
  // Entries appended by callbacks are not run in this update; removals only mark.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* entry = entries_[i].get();
    if (entry->removed || entry->fresh || isTargetPaused(entry->target)) continue;
    entry->elapsed += dt;
    const double due = entry->interval == 0 && entry->timesRun > 0 ? 0
                       : entry->timesRun == 0 && entry->delay > 0  ? entry->delay
                                                                   : entry->interval;
    if (entry->elapsed + kTimeEpsilon < due) continue;
    const float runDt = static_cast<float>(entry->elapsed);
    // Every-frame callbacks start counting afresh after each run.
    entry->elapsed = due > 0 ? std::max(0.0, entry->elapsed - due) : 0.0;
    ++entry->timesRun;
    const bool last = entry->repeat != kRepeatForever && entry->timesRun > entry->repeat;
    if (last) entry->removed = true;
    // Entries are only marked during an update and erased after it, so the
    // callback stays alive while it runs even if it unschedules itself.
    entry->callback(runDt);
  }
  updating_ = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->removed; }),
                 entries_.end());
}

}  // namespace reef
