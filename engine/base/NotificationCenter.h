// Named notifications between loosely coupled parts of the game.
//
// Usage:
//   auto& centre = reef::NotificationCenter::instance();
//   centre.addObserver(this, "ENotify_Refreshbuilding", [this](reef::Ref*) { redraw(); });
//   centre.post("ENotify_Refreshbuilding");
//   centre.removeAllObservers(this);  // in the observer's destructor
//
// A post calls every observer of the name synchronously, in registration
// order. Handlers may add and remove observers while a post runs: an observer
// removed before its turn is not called, one added is called from the next
// post on. Targets are not retained; they remove their observers before they
// go. The object of a post is retained while the post runs. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace reef {

class NotificationCenter {
 public:
  using Handler = std::function<void(Ref* object)>;

  static NotificationCenter& instance();

  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Adding the same target and name twice keeps both handlers.
  void addObserver(Ref* target, const std::string& name, Handler handler);
  void removeObserver(Ref* target, const std::string& name);
  void removeAllObservers(Ref* target);

  void post(const std::string& name, Ref* object = nullptr);
  size_t observerCount(const std::string& name) const;

 private:
  struct Observer {
    Ref* target;
    Handler handler;
    bool removed = false;
  };
  using ObserverList = std::vector<std::shared_ptr<Observer>>;

  static void removeFrom(ObserverList& list, Ref* target);

  std::unordered_map<std::string, ObserverList> observers_;
};

}  // namespace reef
