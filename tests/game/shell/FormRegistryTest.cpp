// The UI manager's registry and the UI factory's show operations.
#include <gtest/gtest.h>

#include "GUI/LoadingForm.h"
#include "GUI/MessageBox.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "game/shell/ShellTest.h"
#include "scene/Scene.h"

namespace shell_test {
namespace {

// Sets up an empty running scene only. The "res" search path is not added here, so a test that
// needs shipped layouts adds it itself.
class FormRegistryTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
  }

  reef::Scene* scene = nullptr;
};

TEST_F(FormRegistryTest, AFormIsRegisteredFromItsConstructionToItsDestruction) {
  UIManager* forms = UIManager::instance();
  EXPECT_EQ(forms->findForm(WINDOW_HOUSE), nullptr);
  StubForm* house = StubForm::create(WINDOW_HOUSE);
  EXPECT_EQ(forms->findForm(WINDOW_HOUSE), house);
  scene->addChild(house);
  // The frame drains the autorelease pool and leaves the scene as the form's only owner. The
  // removal below therefore destroys the form at once, which empties its slot.
  runFrames(1);
  EXPECT_EQ(forms->findForm(WINDOW_HOUSE), house) << "alive in the scene";
  house->removeFromParent();
  EXPECT_EQ(forms->findForm(WINDOW_HOUSE), nullptr);
}

TEST_F(FormRegistryTest, WindowNoneHasNoSlot) {
  UIManager* forms = UIManager::instance();
  StubForm* form = StubForm::create(WINDOW_NONE);
  EXPECT_EQ(forms->createForm(WINDOW_NONE, form), nullptr);
  EXPECT_EQ(forms->findForm(WINDOW_NONE), nullptr);
  // Nothing is expected of this call except that it returns: an id without a slot must be harmless
  // to release.
  forms->releaseForm(WINDOW_NONE);
}

// The factory hands back a form that is not yet in any scene; the caller adds it. A null result
// means that the id is taken, so callers must check it before adding.
TEST_F(FormRegistryTest, ASecondShowReturnsNoneAndAShowAfterCloseWorks) {
  Form* first = UIFactory::instance()->showLoadingForm();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<LoadingForm*>(first), nullptr);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_LOADING), first);
  scene->addChild(first, 5);
  EXPECT_EQ(UIFactory::instance()->showLoadingForm(), nullptr) << "one loading form at a time";
  runFrames(1);
  EXPECT_EQ(UIFactory::instance()->showLoadingForm(), nullptr);

  first->removeFromParent();
  Form* again = UIFactory::instance()->showLoadingForm();
  ASSERT_NE(again, nullptr) << "the id is free once the form is gone";
  scene->addChild(again, 5);
}

TEST_F(FormRegistryTest, AFormNobodyAddedIsGoneAtTheEndOfTheFrameAndItsIdFree) {
  ASSERT_NE(UIFactory::instance()->showLoadingForm(), nullptr);
  // No scene took the form, so the autorelease pool held the last reference and the end of the
  // frame destroys it.
  runFrames(1);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_LOADING), nullptr);
  EXPECT_NE(UIFactory::instance()->showLoadingForm(), nullptr);
}

TEST_F(FormRegistryTest, AMessageBoxThatCannotBeBuiltShowsNothingAndLeavesNoSlot) {
  // No "res" search path: no message box layout.
  reef::clearErrorLines();
  showMessageBox("Hello");
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DIALOG), nullptr);
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(reef::errorLines().size(), 1u) << "one line: the layout is missing";
}

// Both boxes use WINDOW_DIALOG, and the newer one takes over the slot. When the older box is
// destroyed it must leave the slot alone, because the slot no longer points to it; clearing by id
// alone would make the open box impossible to find.
TEST_F(FormRegistryTest, ClosingTheOlderOfTwoMessageBoxesKeepsTheNewerRegistered) {
  reef::FileUtils::instance().addSearchPath("res");
  showMessageBox("first");
  Form* older = UIManager::instance()->findForm(WINDOW_DIALOG);
  showMessageBox("second", AlertHandler{}, MT_YESNO);
  Form* newer = UIManager::instance()->findForm(WINDOW_DIALOG);
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  EXPECT_NE(newer, older) << "a box is shown even when another is open";
  EXPECT_EQ(older->getParent(), scene);
  EXPECT_EQ(older->getLocalZOrder(), 200);
  older->removeFromParent();
  runFrames(1);  // the older box is gone
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_DIALOG), newer)
      << "the back key must still find the open box";
}

}  // namespace
}  // namespace shell_test
