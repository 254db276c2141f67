/*
 * Checks how a notification centre calls the handlers registered for a name, and what happens when
 * handlers change the registrations during a post. The fixture owns a centre, three targets and a
 * log of labels, and most tests register handlers, post and compare the log with the expected
 * order. The rules are that handlers run in registration order, a removal takes effect at once and
 * an addition waits for the next post. Targets unregister themselves when destroyed, so a centre
 * must outlive its targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "base/Ref.h"
#include "base/ValueObjects.h"

namespace {

using reef::NotificationCenter;
using reef::Ref;

// An observer that unregisters itself when it goes, as forms do.
struct Target : Ref {
  explicit Target(NotificationCenter* centre) : centre_(centre) {}
  // Taking the registrations away here means no handler is left behind for a dead target.
  ~Target() override { centre_->removeAllObservers(this); }
  // A plain pointer that doesn't keep the centre alive.
  NotificationCenter* centre_;
};

class NotificationCenterTest : public ::testing::Test {
 protected:
  // Registers `target` for `name`, logging `label` into `calls` when it runs.
  void observe(Ref* target, const std::string& name, const std::string& label) {
    // The label is captured by value, as the handler runs long after this call has returned.
    centre.addObserver(target, name, [this, label](Ref*) { calls.push_back(label); });
  }

  reef::RefPtr<Target> makeTarget() {
    // The new object starts with one reference and the RefPtr adds its own. Releasing the first
    // leaves the RefPtr as the only owner.
    reef::RefPtr<Target> held(new Target(&centre));
    held->release();
    return held;
  }
  // Objects waiting in the autorelease pool go here, while the centre and the log still exist, as
  // fixture members are destroyed after TearDown.
  void TearDown() override { reef::AutoreleasePool::instance().drain(); }

  // Declared before the targets, since members are destroyed in reverse order and the targets'
  // destructors still call the centre.
  NotificationCenter centre;
  std::vector<std::string> calls;
  reef::RefPtr<Target> first = makeTarget();
  reef::RefPtr<Target> second = makeTarget();
  reef::RefPtr<Target> third = makeTarget();
};

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderWithTheObject) {
  std::vector<Ref*> objects;
  for (Target* target : {second.get(), first.get(), third.get()}) {
    centre.addObserver(target, "ENotify_Jiesuan_Form",
                       [&objects](Ref* object) { objects.push_back(object); });
  }
  observe(first.get(), "UPDATE_FREE", "other name");
  Ref payload;
  centre.post("ENotify_Jiesuan_Form", &payload);
  // Three handlers ran and got the very object that was posted, compared by address.
  EXPECT_EQ(objects, (std::vector<Ref*>{&payload, &payload, &payload}));
  EXPECT_TRUE(calls.empty());

  calls.clear();
  observe(second.get(), "order", "second");
  observe(first.get(), "order", "first");
  // The same target registers twice for one name. Both registrations stay and keep their own
  // places in the order.
  observe(second.get(), "order", "second again");
  observe(third.get(), "order", "third");
  centre.post("order");
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "second again", "third"}));
  // The count is of registrations, not of targets, so the second target counts twice.
  EXPECT_EQ(centre.observerCount("order"), 4u);
  EXPECT_EQ(centre.observerCount("ENotify_Jiesuan_Form"), 3u);
  EXPECT_EQ(centre.observerCount("never observed"), 0u);
}

TEST_F(NotificationCenterTest, PostWithoutObjectOrObserversIsHarmless) {
  // Starting from a non-null pointer makes the null below proof that the handler ran.
  Ref* received = &*first;
  centre.addObserver(first.get(), "HIDEBAOXIANG", [&received](Ref* object) { received = object; });
  centre.post("HIDEBAOXIANG");
  EXPECT_EQ(received, nullptr);
  centre.post("nobody listens");
  // Posting a name must not register anything under it.
  EXPECT_EQ(centre.observerCount("nobody listens"), 0u);
}

TEST_F(NotificationCenterTest, TextAndIntegerObjectsCarryTheirValues) {
  std::string text;
  int integer = 0;
  // The object arrives as a plain Ref, so the handler checks its type. An object of another type
  // would leave the text as it was.
  centre.addObserver(first.get(), "Glob_lucky", [&text](Ref* object) {
    if (auto* value = dynamic_cast<reef::TextObject*>(object)) text = value->value();
  });
  centre.addObserver(first.get(), "ENotify_AFTERBUYITEMSUCCESSFUNC", [&integer](Ref* object) {
    if (auto* value = dynamic_cast<reef::IntegerObject*>(object)) integer = value->value();
  });
  centre.post("Glob_lucky", reef::TextObject::create("250"));
  centre.post("ENotify_AFTERBUYITEMSUCCESSFUNC", reef::IntegerObject::create(175));
  EXPECT_EQ(text, "250");
  EXPECT_EQ(integer, 175);
}

TEST_F(NotificationCenterTest, RemovalByTargetAndName) {
  observe(first.get(), "a", "first a");
  observe(first.get(), "b", "first b");
  observe(second.get(), "a", "second a");
  observe(second.get(), "b", "second b");

  centre.removeObserver(first.get(), "a");
  // The third target has no registration for this name, and the next line uses a name nobody has.
  // Both calls must leave the others alone.
  centre.removeObserver(third.get(), "a");
  centre.removeObserver(first.get(), "no such name");
  centre.post("a");
  centre.post("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"second a", "first b", "second b"}));

  calls.clear();
  // Removes the second target under both names, which leaves just the first target's b.
  centre.removeAllObservers(second.get());
  centre.post("a");
  centre.post("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"first b"}));
  EXPECT_EQ(centre.observerCount("a"), 0u);
  EXPECT_EQ(centre.observerCount("b"), 1u);
}

TEST_F(NotificationCenterTest, HandlerRemovingItselfRunsOnceAndItsStateStaysValidMeanwhile) {
  // The handler reads its own capture after removing itself: freed state would show under ASan.
  const std::string label(200, 'x');
  centre.addObserver(first.get(), "once", [this, label](Ref*) {
    centre.removeObserver(first.get(), "once");
    calls.push_back(label);
  });
  observe(second.get(), "once", "second");
  centre.post("once");
  centre.post("once");
  // The first post runs both handlers, although one removes itself on the way. The second post
  // finds only the other.
  EXPECT_EQ(calls, (std::vector<std::string>{label, "second", "second"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedBeforeItsTurnIsNotCalled) {
  centre.addObserver(first.get(), "n", [this](Ref*) {
    calls.push_back("first");
    // The third target is still waiting for its turn in this post, so its handler must be skipped.
    centre.removeObserver(third.get(), "n");
  });
  centre.addObserver(second.get(), "n", [this](Ref*) {
    calls.push_back("second");
    // The first target has already had its turn, so this removal affects later posts only.
    centre.removeAllObservers(first.get());
  });
  observe(third.get(), "n", "third");
  centre.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  // First and third are gone, which leaves the second.
  EXPECT_EQ(centre.observerCount("n"), 1u);
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
  centre.addObserver(first.get(), "n", [this](Ref*) {
    calls.push_back("first");
    // The check on the count limits this to one addition. In the second post the count is already
    // 2, so nothing more is added.
    if (centre.observerCount("n") == 1) observe(second.get(), "n", "added");
  });
  centre.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  centre.post("n");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(NotificationCenterTest, TargetDestroyedDuringAPostIsNotCalledAgain) {
  // The target has only the reference it was created with, so the release in the handler below
  // destroys it during the post.
  auto* doomed = new Target(&centre);
  // The pointer is captured by reference so that the handler can clear it after the release.
  centre.addObserver(first.get(), "close", [&doomed, this](Ref*) {
    calls.push_back("closing");
    doomed->release();
    doomed = nullptr;
  });
  // The centre must not hold a reference to its targets, or the release would not destroy this one
  // and its handler would still run.
  centre.addObserver(doomed, "close", [this](Ref*) { calls.push_back("doomed"); });
  centre.addObserver(doomed, "other", [this](Ref*) { calls.push_back("doomed other"); });
  observe(second.get(), "close", "second");
  centre.post("close");
  centre.post("other");
  EXPECT_EQ(calls, (std::vector<std::string>{"closing", "second"}));
  // The first and second targets remain. The destructor also removed the registration under the
  // other name, which was not being posted.
  EXPECT_EQ(centre.observerCount("close"), 2u);
  EXPECT_EQ(centre.observerCount("other"), 0u);
}

TEST_F(NotificationCenterTest, NestedPostsEachSeeTheirOwnObservers) {
  centre.addObserver(first.get(), "outer", [this](Ref*) {
    calls.push_back("outer");
    centre.post("inner");
  });
  centre.addObserver(second.get(), "inner", [this](Ref*) {
    calls.push_back("inner");
    // This handler removes itself while it runs, and then the third target, which is still waiting
    // in the outer post.
    centre.removeAllObservers(second.get());
    centre.removeAllObservers(third.get());
  });
  observe(third.get(), "outer", "outer third");
  centre.post("outer");
  // The removal made in the inner post also holds for the outer one, so the third target is not
  // called.
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(NotificationCenterTest, PostedObjectLivesUntilThePostEnds) {
  auto* text = new reef::TextObject("kept");
  // This gives up the reference from new, so only the post's own hold keeps the object alive for
  // the next handler.
  centre.addObserver(first.get(), "n", [](Ref* object) { object->release(); });
  std::string seen;
  centre.addObserver(second.get(), "n",
                     [&seen](Ref* object) { seen = static_cast<reef::TextObject*>(object)->value(); });
  // The caller hands over a new object and doesn't touch it again, as it may be gone once the post
  // has ended.
  centre.post("n", text);
  EXPECT_EQ(seen, "kept");
}

TEST(NotificationCenterInstance, IsOneCentreForTheWholeGame) {
  EXPECT_EQ(&NotificationCenter::instance(), &NotificationCenter::instance());
  // A plain Ref doesn't unregister itself, unlike the fixture's targets.
  Ref target;
  int calls = 0;
  NotificationCenter::instance().addObserver(&target, "SELECTBAO", [&calls](Ref*) { ++calls; });
  NotificationCenter::instance().post("SELECTBAO");
  // The shared centre outlives this test, and its handler refers to a local counter, so the
  // registration has to go before the test returns.
  NotificationCenter::instance().removeAllObservers(&target);
  NotificationCenter::instance().post("SELECTBAO");
  // Only the post made before the removal was counted.
  EXPECT_EQ(calls, 1);
}

}  // namespace
