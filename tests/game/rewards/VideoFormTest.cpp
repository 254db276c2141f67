// The video popup in its three modes: what each button asks of the host,
// which notifications it posts, the failure call, and that a video that
// fails, is cancelled or never reports leaves the game as it was.
#include <gtest/gtest.h>

#include "GUI/FormTable.h"
#include "GUI/UIFactory.h"
#include "GUI/UILuckyForm.h"
#include "GUI/VideoForm.h"
#include "Support/Notifications.h"
#include "game/rewards/RewardsTest.h"

namespace rewards_test {
namespace {

// Opens the video popup in a given mode, taps its buttons and checks the result from outside:
// calls recorded by the fake host, notifications posted, runs of the failure call and windows
// still live. A tap on a video button either asks the host for a video and closes the popup, or,
// with no video ready, runs the failure call and shows a message. The video's own outcome arrives
// later and apart from the popup, so the last tests report it by hand or leave it out. The two
// parameterized fixtures build on the same helpers.
class VideoFormTest : public RewardsTest {
 protected:
  VideoForm* open(int mode, int parameter = 0) {
    // The factory gives null while another popup is live, so the set-up is skipped and null goes
    // back to the caller. The failure call is in place before the popup joins the scene.
    auto* popup = static_cast<VideoForm*>(UIFactory::instance()->showVideoForm(mode, parameter));
    if (popup) {
      popup->setFailureCall([this] { ++failures; });
      runningScene()->addChild(popup, formOrder(WINDOW_VIDEO));
      runFrames(1);
    }
    return popup;
  }

  // A missing node counts as not visible, so EXPECT_FALSE also holds for a name the layout lacks.
  static bool visible(Form* form, const char* name) {
    reef::Node* node = reef::ui::seekNodeByName(form, name);
    return node && node->isVisible();
  }

  int failures = 0;
};

TEST_F(VideoFormTest, ClosingInModeZeroRunsTheFailureCallOnce) {
  VideoForm* popup = open(VideoForm::kModeUnlock, 42);
  ASSERT_NE(popup, nullptr);
  // A second tap on the same spot, as a quick double tap would land.
  reef::RefPtr<reef::Node> close(reef::ui::seekNodeByName(popup, "Button_close"));
  // The held reference keeps the button valid for the second tap even if the first one takes the
  // popup down. No frame runs between the two, so both land before the closing is checked.
  tap(close.get());
  tap(close.get());
  runFrames(1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(live(WINDOW_VIDEO), nullptr);
  EXPECT_EQ(hostCalls("playVideo ItemVideo"), 0u);
}

TEST_F(VideoFormTest, AVideoRequestedInModeZeroCarriesTheEntry) {
  VideoForm* popup = open(VideoForm::kModeUnlock, 42);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(visible(popup, "Panel_video"));
  EXPECT_FALSE(visible(popup, "Panel_rate"));
  EXPECT_FALSE(visible(popup, "Panel_video_bao"));
  // The gift panel has a Button_video too, so the search starts from the panel of this mode and
  // not from the popup.
  tap(reef::ui::seekNodeByName(reef::ui::seekNodeByName(popup, "Panel_video"), "Button_video"));
  runFrames(1);
  EXPECT_EQ(hostCalls("playVideo ItemVideo"), 1u);
  // The entry travels as text beside the request, so 42 is read back as "42".
  EXPECT_EQ(SupSDK::instance()->getVideoParam(), "42");
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(live(WINDOW_VIDEO), nullptr) << "the popup does not wait for the video";
}

TEST_F(VideoFormTest, WithoutAVideoModeZeroFailsAndPostsUpdateFree) {
  // Set before the tap, since the tap is what finds no video and takes the failing path.
  host->videoReady = false;
  listen(notify::kNoVideo.text());
  VideoForm* popup = open(VideoForm::kModeUnlock, 42);
  ASSERT_NE(popup, nullptr);
  tap(reef::ui::seekNodeByName(reef::ui::seekNodeByName(popup, "Panel_video"), "Button_video"));
  runFrames(1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(posts(notify::kNoVideo.text()), 1);
  EXPECT_EQ(hostCalls("playVideo ItemVideo"), 0u);
  EXPECT_NE(live(WINDOW_DIALOG), nullptr) << "message Item4";
  EXPECT_EQ(live(WINDOW_VIDEO), nullptr);
}

// One scene with the notification expected there and the other scene's, which must stay silent.
struct GiftCase {
  const char* name;
  ESceneID scene;
  const char* posted;
  const char* notPosted;
};

class GiftVideoTest : public VideoFormTest, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(GiftVideoTest, TheGiftVideoTellsTheBoxOwnerToDropItsBox) {
  const GiftCase& c = GetParam();
  // The scene is changed first: the popup is added to the running scene, and the scene decides
  // which notification goes out.
  goTo(c.scene);
  listen(c.posted);
  listen(c.notPosted);
  VideoForm* popup = open(VideoForm::kModeGift);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(visible(popup, "Panel_video_bao"));
  EXPECT_FALSE(visible(popup, "Panel_video"));
  tap(reef::ui::seekNodeByName(reef::ui::seekNodeByName(popup, "Panel_video_bao"), "Button_video"));
  runFrames(1);
  EXPECT_EQ(posts(c.posted), 1);
  EXPECT_EQ(posts(c.notPosted), 0);
  EXPECT_EQ(hostCalls("playVideo BaoXiang"), 1u);
  EXPECT_EQ(live(WINDOW_VIDEO), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GiftVideoTest,
                         ::testing::Values(GiftCase{"Hub", SCENE_SELECT, "SELECTBAO", "HIDEBAOXIANG"},
                                           GiftCase{"Room", SCENE_GAME, "HIDEBAOXIANG", "SELECTBAO"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoFormTest, WithoutAVideoTheGiftPopupOnlyShowsTheMessage) {
  host->videoReady = false;
  listen("SELECTBAO");
  VideoForm* popup = open(VideoForm::kModeGift);
  ASSERT_NE(popup, nullptr);
  tap(reef::ui::seekNodeByName(reef::ui::seekNodeByName(popup, "Panel_video_bao"), "Button_video"));
  runFrames(1);
  EXPECT_EQ(posts("SELECTBAO"), 0) << "the gift box stays";
  // As in mode zero the failure call runs once, but the box owner is told nothing.
  EXPECT_EQ(failures, 1);
  EXPECT_NE(live(WINDOW_DIALOG), nullptr);
}

TEST_F(VideoFormTest, AnyOtherModeAsksForARating) {
  // Starts away from 0 so that the reset on opening can be seen; the tap on the rate button then
  // takes the count from 0 to -1.
  player()->hubVisitCount = 10;
  VideoForm* popup = open(2);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(visible(popup, "Panel_rate"));
  EXPECT_FALSE(visible(popup, "Panel_video"));
  EXPECT_FALSE(visible(popup, "Panel_video_bao"));
  for (const char* hidden : {"Image_1", "Image_1_0", "Image_1_1", "Image_1_2", "Image_1_3"})
    EXPECT_FALSE(visible(popup, hidden)) << hidden;
  EXPECT_EQ(player()->hubVisitCount, 0);
  tap(popup, "Button_rate");
  runFrames(1);
  EXPECT_EQ(hostCalls("comment"), 1u);
  EXPECT_EQ(player()->hubVisitCount, -1) << "not offered again in this run";
  EXPECT_EQ(live(WINDOW_VIDEO), nullptr);
}

TEST_F(VideoFormTest, OnlyOnePopupAtATimeAndANewOneAfterItCloses) {
  ASSERT_NE(open(VideoForm::kModeGift), nullptr);
  // Asks the factory directly, with the first popup still live, to see the refusal itself.
  EXPECT_EQ(UIFactory::instance()->showVideoForm(VideoForm::kModeGift, 0), nullptr);
  // The frame after the tap lets the closing finish; after it the factory gives a popup again.
  tap(live(WINDOW_VIDEO), "Button_close");
  runFrames(1);
  EXPECT_NE(open(VideoForm::kModeGift), nullptr);
}

// A gift video that fails, is cancelled or never reports: no prize, no lucky
// draw, no gold, and the next gift popup opens as before.
struct BadVideoCase {
  const char* name;
  int result;  // -1: the host never reports
};

class BadGiftVideoTest : public VideoFormTest, public ::testing::WithParamInterface<BadVideoCase> {};

TEST_P(BadGiftVideoTest, GivesNothingAndLeavesTheGameUsable) {
  listen(notify::kWatchVideoGift.text());
  const int gold = player()->totalGold;
  VideoForm* popup = open(VideoForm::kModeGift);
  ASSERT_NE(popup, nullptr);
  tap(reef::ui::seekNodeByName(reef::ui::seekNodeByName(popup, "Panel_video_bao"), "Button_video"));
  runFrames(1);
  // For -1 no report is made at all, which stands for a host that stays silent; 1 and 2 are passed
  // on as they are.
  if (GetParam().result >= 0)
    bridge_test::reportVideoFromHostThread(GetParam().result, SupSDK::kVideoKindGift);
  runFrames(2);
  EXPECT_EQ(posts(notify::kWatchVideoGift.text()), 0);
  EXPECT_EQ(live(WINDOW_LUCKY), nullptr);
  EXPECT_EQ(player()->totalGold, gold);
  // Failed (1) and cancelled (2) both bring up the message box. The silent case is left out of
  // this check, as nothing has arrived to cause one.
  if (GetParam().result > 0) {
    EXPECT_NE(live(WINDOW_DIALOG), nullptr) << "message Item4";
  }
  // The box is cleared away where there is one, so that the last check sees just the gift popup
  // opening again.
  if (Form* box = live(WINDOW_DIALOG)) box->removeFromParent(true);
  runFrames(1);
  EXPECT_NE(open(VideoForm::kModeGift), nullptr) << "the next gift popup opens";
}

// The lambda names the cases, giving Results/BadGiftVideoTest with endings such as /Failed;
// GoogleTest needs these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Results, BadGiftVideoTest,
                         ::testing::Values(BadVideoCase{"Failed", 1}, BadVideoCase{"Cancelled", 2},
                                           BadVideoCase{"NeverReported", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rewards_test
