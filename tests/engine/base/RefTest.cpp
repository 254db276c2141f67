/*
 * Checks at which moment a reference-counted object is destroyed, by letting its destructor raise
 * a counter that lives on the test's stack and outlives the object.
 */
#include <gtest/gtest.h>

#include "base/Ref.h"

namespace {

struct Counted : reef::Ref {
  explicit Counted(int* destroyed) : destroyed_(destroyed) {}
  ~Counted() override { ++*destroyed_; }
  int* destroyed_;
};

TEST(Ref, AutoreleasedObjectLivesUntilTheDrain) {
  int destroyed = 0;
  auto* object = new Counted(&destroyed);
  object->autorelease();
  EXPECT_EQ(destroyed, 0);
  reef::AutoreleasePool::instance().drain();
  EXPECT_EQ(destroyed, 1);
}

TEST(Ref, RetainedObjectSurvivesTheDrain) {
  int destroyed = 0;
  auto* object = new Counted(&destroyed);
  object->autorelease();
  object->retain();
  reef::AutoreleasePool::instance().drain();
  EXPECT_EQ(destroyed, 0);
  // The drain gave up one of the two references, so the one from retain() is left: 2 - 1 = 1.
  EXPECT_EQ(object->referenceCount(), 1u);
  object->release();
  EXPECT_EQ(destroyed, 1);
}

TEST(Ref, ObjectsAutoreleasedDuringTheDrainWaitForTheNextOne) {
  int destroyed = 0;
  struct Chain : Counted {
    using Counted::Counted;
    // Runs inside the drain, so the new object joins the pool while it is being emptied and is
    // counted only by the second drain.
    ~Chain() override { (new Counted(destroyed_))->autorelease(); }
  };
  (new Chain(&destroyed))->autorelease();
  reef::AutoreleasePool::instance().drain();
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(reef::AutoreleasePool::instance().size(), 1u);
  reef::AutoreleasePool::instance().drain();
  EXPECT_EQ(destroyed, 2);
}

TEST(RefPtr, HoldsAndReleases) {
  int destroyed = 0;
  auto* object = new Counted(&destroyed);
  {
    reef::RefPtr<Counted> held(object);
    // Gives up the creation reference; from here the RefPtr alone keeps the object alive.
    object->release();
    EXPECT_EQ(destroyed, 0);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
