/*
 * Frees each object when its last reference goes; the pool owes one release per entry, so an
 * object added twice is released twice.
 */
#include "base/Ref.h"

#include <algorithm>

#include "base/Log.h"

namespace reef {

Ref::~Ref() = default;

void Ref::retain() { ++referenceCount_; }

void Ref::release() {
  REEF_ASSERT(referenceCount_ > 0);
  if (--referenceCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::instance().add(this);
  return this;
}

AutoreleasePool& AutoreleasePool::instance() {
  static AutoreleasePool pool;
  return pool;
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
  std::vector<Ref*> draining;
  // Swapping first lets destructors autorelease more objects without disturbing the loop.
  draining.swap(objects_);
  for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace reef
