/*
 * Follows singletons from creation on first use to destruction, once with the default base and
 * once with the reference-counted reef::Ref, and checks how a failed check is logged. The
 * destructors report through file-level counters that are not reset between tests. The test with
 * the retained instance therefore counts from zero and has to run before the other test that
 * destroys a CountedService.
 */
#include <gtest/gtest.h>

#include "Support/SupAssert.h"
#include "Support/SupSingleton.h"
#include "base/Log.h"

namespace {

int plainDestroyed = 0;
int countedDestroyed = 0;
bool instanceSeenByDestructor = true;

class PlainService : public sup::Singleton<PlainService> {
  // The constructor is private, so the base needs friendship to build the instance.
  friend class sup::Singleton<PlainService>;
  PlainService() = default;

 public:
  ~PlainService() override { ++plainDestroyed; }
  int value = 0;
};

class CountedService : public sup::Singleton<CountedService, reef::Ref> {
  friend class sup::Singleton<CountedService, reef::Ref>;
  CountedService() = default;

 public:
  ~CountedService() override {
    ++countedDestroyed;
    // Asks from inside the destructor, the one moment at which the order of clearing and deleting
    // can be seen.
    instanceSeenByDestructor = hasInstance();
  }
};

TEST(SupSingleton, CreatedOnFirstUseAndSharedUntilDestroyed) {
  EXPECT_FALSE(PlainService::hasInstance());
  PlainService* first = PlainService::instance();
  first->value = 7;
  EXPECT_EQ(PlainService::instance(), first);
  EXPECT_EQ(PlainService::instance()->value, 7);

  PlainService::destroyInstance();
  EXPECT_EQ(plainDestroyed, 1);
  EXPECT_FALSE(PlainService::hasInstance());
  // The 7 stored earlier is gone, which shows that a new object was built.
  EXPECT_EQ(PlainService::instance()->value, 0);
  PlainService::destroyInstance();
  // Destroying when there is no instance does nothing, so the count stays at 2.
  PlainService::destroyInstance();
  EXPECT_EQ(plainDestroyed, 2);
}

TEST(SupSingleton, RefBasedInstanceIsReleasedOnce) {
  CountedService* service = CountedService::instance();
  EXPECT_EQ(service->referenceCount(), 1u);
  // With the count at 2, destroyInstance gives up only the singleton's own reference. The object
  // lives on until release(), although hasInstance() is already false.
  service->retain();
  CountedService::destroyInstance();
  EXPECT_EQ(countedDestroyed, 0);
  EXPECT_FALSE(CountedService::hasInstance());
  service->release();
  EXPECT_EQ(countedDestroyed, 1);
}

TEST(SupSingleton, InstancePointerIsClearedBeforeTheDestructorRuns) {
  CountedService::instance();
  // Set to true first, so the test also fails if the destructor doesn't run.
  instanceSeenByDestructor = true;
  CountedService::destroyInstance();
  EXPECT_FALSE(instanceSeenByDestructor);
}

TEST(SupAssert, FailedCheckNamesTheGameSourcePath) {
  // The path is cut to start at "Classes/" and loses its extension; without that folder only the
  // extension goes.
  EXPECT_STREQ(sup::gameSourcePath("/src/lagoona/Classes/Entity/Item.cpp"), "Classes/Entity/Item");
  EXPECT_STREQ(sup::gameSourcePath("Classes/GUI/Game/Monster/MonsterFactory.cpp"),
               "Classes/GUI/Game/Monster/MonsterFactory");
  EXPECT_STREQ(sup::gameSourcePath("/x/y/Other.cpp"), "/x/y/Other");

  reef::clearErrorLines();
  sup::logFailedCheck("/build/Classes/Custom/GraphicsBoard.cpp", "InitGraphics", 808);
  ASSERT_EQ(reef::errorLines().size(), 1u);
  EXPECT_EQ(reef::errorLines()[0], "Classes/Custom/GraphicsBoard function:InitGraphics line:808");
}

}  // namespace
