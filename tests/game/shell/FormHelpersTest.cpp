// The forms' delayed call and the touch-swallowing mask.
#include <gtest/gtest.h>

#include "GUI/UIMask.h"
#include "game/shell/ShellTest.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "scene/Scene.h"
#include "ui/Button.h"

namespace shell_test {
namespace {

// Runs a bare scene with one stub form and never starts the scene manager, so no game screen takes
// part in the touches or the timing.
class FormHelpersTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    form = StubForm::create(WINDOW_PHOTO);
    scene->addChild(form);
  }

  // Both phases use touch id 0 and the same point, which makes them one tap.
  static void touch(reef::Vec2 point) {
    reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
    dispatcher.dispatchTouch(reef::TouchPhase::Began, 0, point);
    dispatcher.dispatchTouch(reef::TouchPhase::Ended, 0, point);
  }

  reef::Scene* scene = nullptr;
  StubForm* form = nullptr;
};

TEST_F(FormHelpersTest, DelayExecuteKeepsTheButtonOffUntilJustBeforeTheCall) {
  reef::ui::Button* button = reef::ui::Button::create();
  button->setContentSize({100, 100});
  button->setPosition(200, 200);
  int clicks = 0;
  button->addClickEventListener([&](reef::Ref*) { ++clicks; });
  form->addChild(button);
  // Records the button's state at each call, so comparing with {true} checks two things: the call
  // came exactly once, and touch was already on again.
  std::vector<bool> touchOnAtCall;
  form->delayExecute(button, 0.5f, [&] { touchOnAtCall.push_back(button->isTouchEnabled()); });
  EXPECT_FALSE(button->isTouchEnabled());
  // At 60 frames a second the 0.5 s delay is 30 frames: 15 here and 14 below leave it pending, and
  // the 30th fires it.
  runFrames(15);
  touch({200, 200});
  EXPECT_EQ(clicks, 0) << "a tap during the delay does nothing";
  runFrames(14);
  EXPECT_TRUE(touchOnAtCall.empty());
  runFrames(1);
  EXPECT_EQ(touchOnAtCall, std::vector<bool>{true});
  touch({200, 200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormHelpersTest, DelayExecuteEndsWithItsNode) {
  reef::Node* node = reef::Node::create();
  form->addChild(node);
  int calls = 0;
  form->delayExecute(node, 0.2f, [&] { ++calls; });
  node->removeFromParent(true);
  // The 0.2 s delay would be over after 12 frames, so 30 frames give a surviving call ample time
  // to show itself.
  runFrames(30);
  EXPECT_EQ(calls, 0);
}

TEST_F(FormHelpersTest, TheMaskSwallowsEveryTouchUntilItIsTakenAway) {
  int behind = 0;
  auto* listener = reef::EventListenerTouchOneByOne::create();
  listener->onTouchBegan = [&](reef::Touch*, reef::Event*) {
    ++behind;
    return true;
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, form);
  UIMask* mask = UIMask::create(0);
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->getOpacity(), 0) << "invisible";
  EXPECT_EQ(mask->getContentSize(), reef::Director::instance().getWinSize());
  // Taking the mask away drops the scene's reference; this one keeps the object alive so that its
  // parent can still be read afterwards.
  reef::RefPtr<UIMask> kept(mask);
  scene->addChild(mask, 10);
  touch({320, 480});
  EXPECT_EQ(behind, 0);
  mask->cols(nullptr);
  EXPECT_EQ(mask->getParent(), nullptr);
  touch({320, 480});
  EXPECT_EQ(behind, 1);
}

}  // namespace
}  // namespace shell_test
