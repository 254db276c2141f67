// The message box in the running game: when each button tells its handler,
// taps while it closes, texts from the message file.
#include <gtest/gtest.h>

#include <vector>

#include "GUI/DialogBase.h"
#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "Sound/SoundManage.h"
#include "audio/RecordingAudioEngine.h"
#include "base/Log.h"
#include "scenario/GameScenario.h"
#include "ui/Helper.h"
#include "ui/Text.h"

namespace scenario {
namespace {

using reef::AutomationDriver;

// The tests count plays by comparing the whole path, so these must match the recorded file strings
// exactly.
constexpr const char* kOpenSound = "res/Sound/android/effect_kuangtanchu.ogg";
constexpr const char* kCloseSound = "res/Sound/android/effect_kuangshouhui.ogg";

// What the box looked like whenever its handler was told.
struct Answer {
  // The values are taken inside the callback, because by the time a test reads them the box may
  // have shrunk or gone.
  MBCLICK_TYPE button;
  bool boxRegistered;
  float boxScale;
};

// The handler keeps a raw pointer to this object, so each test declares it outside the lambda
// given to play() and it outlives every box opened there.
struct Answers {
  std::vector<Answer> list;

  // Static so that it fits a plain callback pointer; the list to fill comes back through userData,
  // which handler() sets to this.
  static void record(MBCLICK_TYPE type, void* userData) {
    auto* answers = static_cast<Answers*>(userData);
    auto* box = dynamic_cast<DialogBase*>(UIManager::instance()->findForm(WINDOW_DIALOG));
    reef::Node* image = box ? reef::ui::seekWidgetByName(box, "Image_bg") : nullptr;
    // A scale of -1 means the box or its Image_bg was not found, which keeps a missing box apart
    // from one shrunk to 0.
    answers->list.push_back({type, box != nullptr, image ? image->getScale() : -1});
  }

  AlertHandler handler() {
    AlertHandler handler;
    handler.callback = &Answers::record;
    handler.userData = this;
    return handler;
  }
};

// A target whose member function would be called without a callback.
class AnswerTarget : public reef::Ref {
 public:
  void onAnswer(MBCLICK_TYPE, void*) { ++calls; }
  int calls = 0;
};

class MessageBoxTest : public GameScenario {
 protected:
  // Null when no dialog is registered, which the tests use as the sign that the box has gone.
  static DialogBase* box() {
    return dynamic_cast<DialogBase*>(UIManager::instance()->findForm(WINDOW_DIALOG));
  }

  // Adds each comparison as 0 or 1 over the recorded calls, so other operations on the same file
  // do not count.
  static size_t plays(const std::string& file) {
    size_t count = 0;
    for (const reef::AudioCall& call : audio().calls())
      count += call.operation == "playEffect" && call.file == file;
    return count;
  }

  // False for a missing widget as well as a hidden one, so a false result does not prove that the
  // widget exists.
  static bool shown(const char* widget) {
    reef::Node* node = reef::ui::seekWidgetByName(box(), widget);
    return node && node->isVisible();
  }

  // Opens the box over the home screen and lets it grow to full size.
  static void open(AutomationDriver& driver, const std::function<void()>& show) {
    // The message is shown only after this wait, so what show() does, such as clearing the error
    // log, happens after the start-up seconds.
    driver.wait(3);
    show();
    // A fatal assertion here leaves only open(), not the test that called it.
    ASSERT_NE(box(), nullptr);
    driver.wait(0.5f);
  }
};

TEST_F(MessageBoxTest, YesTellsTheHandlerOnceTheBoxHasClosed) {
  Answers answers;
  play([&](AutomationDriver& driver) {
    open(driver, [&] { showMessageBoxID("Item2", answers.handler(), MT_YESNO); });
    EXPECT_STREQ(box()->typeName(), "Dialog_YesNo");
    EXPECT_TRUE(shown("Button_yes"));
    EXPECT_TRUE(shown("Button_no"));
    EXPECT_FALSE(shown("Button_ok"));
    EXPECT_EQ(plays(kOpenSound), 0u) << "the two-button box opens silently";

    tapNode(driver, "Button_yes");
    EXPECT_TRUE(answers.list.empty()) << "not while the box closes";
    EXPECT_EQ(plays(kCloseSound), 1u);
    driver.wait(0.5f);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].button, MBCLICK_YES);
    // Exactly 0 also shows that the box was still registered when the handler ran, since a box
    // already removed would have given -1.
    EXPECT_EQ(answers.list[0].boxScale, 0) << "the box had shrunk away";
    EXPECT_EQ(box(), nullptr) << "and then went";
  });
}

TEST_F(MessageBoxTest, TwoQuickTapsOnYesTellTheHandlerOnce) {
  Answers answers;
  play([&](AutomationDriver& driver) {
    open(driver, [&] { showMessageBoxID("Item2", answers.handler(), MT_YESNO); });
    // The point is worked out once, before the first tap, so the second tap lands on the same spot
    // even though the box is closing by then.
    const reef::Vec2 yes =
        reef::AutomationDriver::windowRectOf(reef::ui::seekWidgetByName(box(), "Button_yes")).center();
    driver.tapAt(yes);
    driver.tapAt(yes);
    tapNode(driver, "Button_no");
    // Twice the wait the other tests give a closing box, so a late second answer would be in the
    // list before it is counted.
    driver.wait(1);
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].button, MBCLICK_YES);
    EXPECT_EQ(plays(kCloseSound), 1u);
  });
}

TEST_F(MessageBoxTest, NoTellsTheHandlerBeforeTheBoxCloses) {
  Answers answers;
  play([&](AutomationDriver& driver) {
    open(driver, [&] { showMessageBoxID("Item3", answers.handler(), MT_YESNO); });
    tapNode(driver, "Button_no");
    // No wait comes before this check: unlike Yes, No has to reach the handler during the tap
    // itself.
    ASSERT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(answers.list[0].button, MBCLICK_NO);
    EXPECT_TRUE(answers.list[0].boxRegistered);
    EXPECT_EQ(answers.list[0].boxScale, 1) << "the box was still open";
    EXPECT_NE(box(), nullptr);
    driver.wait(0.5f);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(answers.list.size(), 1u);
  });
}

TEST_F(MessageBoxTest, OkTellsTheHandlerBeforeTheBoxCloses) {
  Answers answers;
  play([&](AutomationDriver& driver) {
    open(driver, [&] { showMessageBoxID("Item1", answers.handler(), MT_OK); });
    EXPECT_STREQ(box()->typeName(), "Dialog_OK");
    EXPECT_EQ(plays(kOpenSound), 1u);
    EXPECT_TRUE(shown("Button_ok"));
    EXPECT_FALSE(shown("Button_yes"));
    EXPECT_FALSE(shown("Button_no"));
    EXPECT_FALSE(shown("Panel_1"));
    tapNode(driver, "Button_ok");
    ASSERT_EQ(answers.list.size(), 1u);
    // The single OK button reports the same value as Yes, so a handler cannot tell the two apart
    // by type.
    EXPECT_EQ(answers.list[0].button, MBCLICK_YES);
    EXPECT_EQ(answers.list[0].boxScale, 1);
    driver.wait(0.5f);
    EXPECT_EQ(box(), nullptr);
    EXPECT_EQ(plays(kCloseSound), 1u);
  });
}

TEST_F(MessageBoxTest, TheBoxCoversTheScreenAndTakesEveryTouch) {
  play([&](AutomationDriver& driver) {
    open(driver, [] { showMessageBoxID("Item1"); });
    tapNode(driver, "Button_music_on");
    EXPECT_TRUE(SoundManage::instance()->isSoundOn()) << "the title's music button saw nothing";
    EXPECT_EQ(box()->getLocalZOrder(), 200);
    EXPECT_EQ(box()->getText(), getMessageStringID("Item1"));
    // Without this, a message lookup that gave two empty strings would pass the comparison above.
    EXPECT_FALSE(box()->getText().empty());
    auto* text = dynamic_cast<reef::ui::Text*>(reef::ui::seekWidgetByName(box(), "Text_text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), box()->getText());
  });
}

TEST_F(MessageBoxTest, TheCallbackWinsOverTheTarget) {
  Answers answers;
  AnswerTarget target;
  play([&](AutomationDriver& driver) {
    AlertHandler both = answers.handler();
    both.target = &target;
    // The cast is needed because a pointer to a derived class's member does not convert to a base
    // class's member pointer by itself.
    both.member = static_cast<SEL_AlertMember>(&AnswerTarget::onAnswer);
    open(driver, [&] { showMessageBoxID("Item4", both, MT_OK); });
    tapNode(driver, "Button_ok");
    EXPECT_EQ(answers.list.size(), 1u);
    EXPECT_EQ(target.calls, 0);

    AlertHandler targetOnly;
    targetOnly.target = &target;
    targetOnly.member = static_cast<SEL_AlertMember>(&AnswerTarget::onAnswer);
    // Gives the first box time to close, so that the next tap meets the second one.
    driver.wait(0.5f);
    showMessageBoxID("Item4", targetOnly, MT_YESNO);
    driver.wait(0.5f);
    tapNode(driver, "Button_no");
    // The count was 0 after the first box, so this one call comes from the handler without a
    // callback. No answers at once, so no wait is needed.
    EXPECT_EQ(target.calls, 1);
  });
}

TEST_F(MessageBoxTest, AnUnknownMessageShowsAnEmptyBoxWithItsOkButton) {
  play([&](AutomationDriver& driver) {
    open(driver, [] {
      // Cleared just before the message is asked for, so the single error counted below comes from
      // this lookup or later.
      reef::clearErrorLines();
      showMessageBoxID("Item9");
    });
    EXPECT_EQ(box()->getText(), "");
    EXPECT_TRUE(shown("Button_ok"));
    EXPECT_EQ(errorsMentioning("Item9"), 1u);
    tapNode(driver, "Button_ok");
    driver.wait(0.5f);
    EXPECT_EQ(box(), nullptr);
  });
}

TEST_F(MessageBoxTest, AFailedVideoShowsItem4ThroughTheHostBridge) {
  play([&](AutomationDriver& driver) {
    driver.wait(3);
    ASSERT_TRUE(driver.video("1", "ItemVideo"));
    // One frame is enough for the box to be registered; it may still be growing, so only its text
    // is checked.
    driver.frames(1);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->getText(), getMessageStringID("Item4"));
  });
}

}  // namespace
}  // namespace scenario
