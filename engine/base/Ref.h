// Intrusive reference counting and the per-frame autorelease pool.
//
// A Ref starts with one reference owned by its creator. `autorelease()` hands
// that reference to the pool, which releases it when the frame ends, so a
// freshly created object that nobody retained is destroyed then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace reef {

class Ref {
 public:
  Ref() = default;
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref();

  void retain();
  void release();
  Ref* autorelease();
  uint32_t referenceCount() const { return referenceCount_; }

 private:
  uint32_t referenceCount_ = 1;
};

class AutoreleasePool {
 public:
  static AutoreleasePool& instance();

  void add(Ref* object);
  // Releases every object added since the last drain; objects added while
  // draining are kept for the next drain.
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return objects_.size(); }

 private:
  std::vector<Ref*> objects_;
};

// The end of a create function: an object whose init succeeded goes to the
// autorelease pool; one whose init failed is freed and none is returned.
template <typename T>
T* autoreleasedIfInitialized(T* object, bool initialized) {
  if (!initialized) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

// Holds a strong reference for code outside the node tree (caches, tests).
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : object_(object) {
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(other.object_) { other.object_ = nullptr; }
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~RefPtr() {
    if (object_) object_->release();
  }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void reset() { *this = RefPtr(); }

 private:
  T* object_ = nullptr;
};

}  // namespace reef
