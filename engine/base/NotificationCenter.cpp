#include "base/NotificationCenter.h"

#include <algorithm>

namespace reef {

NotificationCenter& NotificationCenter::instance() {
  static NotificationCenter centre;
  return centre;
}

void NotificationCenter::addObserver(Ref* target, const std::string& name, Handler handler) {
  observers_[name].push_back(std::make_shared<Observer>(Observer{target, std::move(handler)}));
}

void NotificationCenter::removeFrom(ObserverList& list, Ref* target) {
  // A post that is running holds its own references; marking tells it to skip.
  std::erase_if(list, [target](const std::shared_ptr<Observer>& observer) {
    if (observer->target != target) return false;
    observer->removed = true;
    return true;
  });
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  auto found = observers_.find(name);
  if (found == observers_.end()) return;
  removeFrom(found->second, target);
  if (found->second.empty()) observers_.erase(found);
}

void NotificationCenter::removeAllObservers(Ref* target) {
  for (auto it = observers_.begin(); it != observers_.end();) {
    removeFrom(it->second, target);
    it = it->second.empty() ? observers_.erase(it) : std::next(it);
  }
}

void NotificationCenter::post(const std::string& name, Ref* object) {
  auto found = observers_.find(name);
  if (found == observers_.end()) return;
  // The snapshot keeps every observer (and the handler being run) alive even
  // when a handler removes it; observers added meanwhile are not in it.
  const ObserverList snapshot = found->second;
  RefPtr<Ref> heldObject(object);
  for (const std::shared_ptr<Observer>& observer : snapshot) {
    if (!observer->removed) observer->handler(object);
  }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
  auto found = observers_.find(name);
  return found == observers_.end() ? 0 : found->second.size();
}

}  // namespace reef
