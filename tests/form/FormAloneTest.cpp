// The base form on its own: this runner builds it from Form.cpp and
// UIManager.cpp with the engine only. A form registers under its window id
// while it lives, and the back key, the answer to the leave question and the
// ad go to the host it is given; without a host they do nothing.
#include <gtest/gtest.h>

#include <vector>

#include "GUI/Form.h"
#include "GUI/FormHost.h"
#include "GUI/UIManager.h"
#include "base/Ref.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace {

// Stands in for the game: it notes each call in order and does nothing else. The form pointers are
// kept for comparison and are not owned.
class RecordingHost : public FormHost {
 public:
  void onBackKey(Form& form) override { backKeys.push_back(&form); }
  void onLeaveAnswered(MBCLICK_TYPE answer) override { answers.push_back(answer); }
  void showPopAD() override { ++ads; }

  std::vector<Form*> backKeys;
  std::vector<MBCLICK_TYPE> answers;
  int ads = 0;
};

class FormAloneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
  }
  void TearDown() override {
    // The host is a member of this fixture while Form holds it statically, so it is taken back
    // first; otherwise the pointer would outlive the test. The manager goes last, because forms
    // leave its register when they die and the reset lets go of the scene that holds them.
    Form::setHost(nullptr);
    scene = nullptr;
    reef::Director::instance().reset();
    UIManager::destroyInstance();
  }

  // The form is handed to the autorelease pool and the scene keeps it as a child, so the returned
  // pointer is borrowed. It is good for as long as the scene holds the form.
  Form* addForm(WINDOW_ID id, int order, bool listens) {
    auto* form = new Form(id);
    form->init();
    form->setKeyboardEnabled(listens);
    form->autorelease();
    scene->addChild(form, order);
    return form;
  }

  // A full press is key down and then key up. The tests expect one host call for the pair, not one
  // for each half.
  static void pressBack() {
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchKey(reef::KeyCode::Back, true);
    dispatcher.dispatchKey(reef::KeyCode::Back, false);
  }

  reef::Scene* scene = nullptr;
  RecordingHost host;
};

TEST_F(FormAloneTest, AFormIsRegisteredUnderItsIdWhileItLives) {
  Form* form = addForm(WINDOW_HOUSE, 5, false);
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_HOUSE), form);
  form->removeFromParent(true);
  // Leaving the scene is not enough: the pool still holds the reference given up in addForm, so
  // the form dies and unregisters only at the drain.
  reef::AutoreleasePool::instance().drain();
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_HOUSE), nullptr);
}

TEST_F(FormAloneTest, WithoutAHostTheBackKeyTheAnswerAndTheAdDoNothing) {
  Form* form = addForm(WINDOW_PERSON, 1, true);
  pressBack();
  form->onHomeBtnCallBack(MBCLICK_YES, nullptr);
  form->showPopAD(0, false);
  // Still registered, so none of the three calls closed the form by itself.
  EXPECT_EQ(UIManager::instance()->findForm(WINDOW_PERSON), form);
}

TEST_F(FormAloneTest, EachBackPressReachesTheHostOnceFromTheFrontMostListeningForm) {
  Form::setHost(&host);
  addForm(WINDOW_SELECT, 0, true);
  Form* popup = addForm(WINDOW_HOUSE, 5, true);
  // This form lies in front of the popup but does not listen, so it must be passed over. The one
  // at order 0 listens but lies behind, so both presses belong to the popup at order 5.
  addForm(WINDOW_UNLOCK_TIP, 20, false);
  pressBack();
  pressBack();
  EXPECT_EQ(host.backKeys, (std::vector<Form*>{popup, popup}));
}

TEST_F(FormAloneTest, OtherKeysDoNotReachTheHost) {
  Form::setHost(&host);
  addForm(WINDOW_SELECT, 0, true);
  // Sends the key-up half, so that a form answering any released key would be caught.
  reef::Director::instance().getEventDispatcher().dispatchKey(reef::KeyCode::Menu, false);
  EXPECT_TRUE(host.backKeys.empty());
}

TEST_F(FormAloneTest, TheLeaveAnswerAndTheAdGoToTheHost) {
  Form::setHost(&host);
  Form* form = addForm(WINDOW_SPA, 2, false);
  form->onHomeBtnCallBack(MBCLICK_NO, nullptr);
  form->onHomeBtnCallBack(MBCLICK_YES, nullptr);
  form->showPopAD(0, false);
  // The answers arrive unchanged and in the order given, No before Yes.
  EXPECT_EQ(host.answers, (std::vector<MBCLICK_TYPE>{MBCLICK_NO, MBCLICK_YES}));
  EXPECT_EQ(host.ads, 1);
}

}  // namespace
