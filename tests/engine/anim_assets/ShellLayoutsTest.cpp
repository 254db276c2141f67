// The built layouts of the start-up screens and the message box, loaded through the
// engine's layout loader: every node the game looks up is there with its kind, the
// loading dots bounce in a loop, and the screens draw finished with their animations in
// the holder panels. Skipped when LAGOONA_ASSETS is unset.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/ActionTimeline.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/Text.h"

namespace reef {
namespace {

using ui::LayoutLoader;
using ui::seekNodeByName;

// Loads layouts as the game does, runs them in the test scene and draws them for pixel checks. A
// layout has to be added to scene() before frames() can drive its actions and animations; drawing
// through renderAndSave() then shows the state reached by that time.
class ShellLayoutsTest : public testing::UiTest {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("LAGOONA_ASSETS");
    // The skip comes first, so no UI environment is built for a test that will not run.
    if (!assets || !*assets) GTEST_SKIP() << "LAGOONA_ASSETS is not set";
    UiTest::SetUp();
    files().setResourceRoot(assets);
    files().setSearchPaths({"res"});
  }

  // Draws `node` into a new 640 x 960 target, reads it back (top row first) and saves it.
  Image renderAndSave(Node& node, const std::string& name) {
    Image image = drawIntoTarget(node, 640, 960);
    const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR");
    const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + name;
    // Not fatal: when saving fails, the caller still gets the image and can go on with its pixel
    // checks.
    EXPECT_TRUE(image.saveToFile(path));
    std::printf("screenshot: %s\n", path.c_str());
    return image;
  }

  // A pixel in design coordinates (y up).
  static std::array<int, 4> at(const Image& image, int x, int y) {
    // For a 960 high image, y = 20 is read from row 939.
    return rgba(image, x, image.height() - 1 - y);
  }

  // Puts a looping skeleton into one of the layout's holder panels, which owns it from then on.
  // The returned pointer is only for later checks.
  static SkeletonAnimation* hold(Node* panel, const std::string& path, const std::string& animation,
                                 float scale = 1) {
    SkeletonAnimation* skeleton = SkeletonAnimation::create(path + ".json", path + ".atlas", scale);
    // The fatal ASSERT macros work only in functions that return void, so a failed load is
    // reported here and then passed on as null.
    EXPECT_NE(skeleton, nullptr) << path;
    if (!skeleton) return nullptr;
    skeleton->setAnimation(0, animation, true);
    panel->addChild(skeleton);
    return skeleton;
  }
};

TEST_F(ShellLayoutsTest, EveryLayoutHasTheNodesTheGameLooksUp) {
  // The list of nodes comes from the source tree, not from the built assets, so the build is
  // checked against what the sources promise.
  std::ifstream file(std::string(LAGOONA_SOURCE_DIR) + "/assets/layouts/contract.json");
  std::stringstream text;
  text << file.rdbuf();
  rapidjson::Document contract;
  contract.Parse(text.str().c_str());
  // This also catches a missing or malformed file: its text does not parse to an object, and
  // GetObject() below needs one.
  ASSERT_TRUE(contract.IsObject());
  int checked = 0;
  for (const auto& layout : contract.GetObject()) {
    const std::string fileName = layout.name.GetString();
    // This key is not a layout, so there is nothing to load for it.
    if (fileName == "about") continue;
    SCOPED_TRACE(fileName);
    // Drops the leading "res/": "res/logo/Ani_logo.csb" is asked for as "logo/Ani_logo.csb". The
    // key must have at least four characters, or substr() throws.
    Node* root = LayoutLoader::createNode(fileName.substr(4));  // found through "res", as the game names it
    ASSERT_NE(root, nullptr);
    if (layout.value.HasMember("nodes")) {
      for (const auto& node : layout.value["nodes"].GetObject()) {
        const std::string name = node.name.GetString(), kind = node.value.GetString();
        Node* found = seekNodeByName(root, name);
        ASSERT_NE(found, nullptr) << name;
        // dynamic_cast accepts subclasses of the named kind too. A kind not listed here counts as
        // wrong, so a new one in the contract fails until it gets its own branch.
        const bool right = kind == "ImageView" ? dynamic_cast<ui::ImageView*>(found) != nullptr
                           : kind == "Button"  ? dynamic_cast<ui::Button*>(found) != nullptr
                           : kind == "Text"    ? dynamic_cast<ui::Text*>(found) != nullptr
                           : kind == "Panel"   ? dynamic_cast<ui::Layout*>(found) != nullptr
                                               : false;
        EXPECT_TRUE(right) << name << " is not a " << kind;
        ++checked;
      }
    }
    if (layout.value.HasMember("animations")) {
      ui::ActionTimeline* timeline = LayoutLoader::createTimeline(fileName);
      ASSERT_NE(timeline, nullptr);
      for (const auto& animation : layout.value["animations"].GetArray()) {
        EXPECT_TRUE(timeline->isAnimationInfoExists(animation.GetString())) << animation.GetString();
      }
    }
  }
  // Pins the number of nodes checked, so a contract that lost entries cannot pass unnoticed.
  // Adding or removing a node there means changing this number.
  EXPECT_EQ(checked, 24);
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(ShellLayoutsTest, TheLoadingDotsBounceOneAfterAnotherInALoop) {
  Node* dots = LayoutLoader::createNode("res/logo/Ani_logo.csb");
  ui::ActionTimeline* timeline = LayoutLoader::createTimeline("res/logo/Ani_logo.csb");
  ASSERT_TRUE(dots && timeline);
  scene()->addChild(dots);
  // The timeline becomes an action of the node it animates, which is how the frames below move it
  // on.
  dots->runAction(timeline);
  ASSERT_TRUE(timeline->play("ani_loading", true));
  Node* first = seekNodeByName(dots, "Image_dot1");
  Node* second = seekNodeByName(dots, "Image_dot2");
  ASSERT_TRUE(first && second);
  frames(12);
  EXPECT_NEAR(first->getPositionY(), 26, 0.5);
  // While the first dot is at the top, the second may be anywhere from 0 to 8, which is still low.
  EXPECT_NEAR(second->getPositionY(), 4, 4);
  // Now at frame 22: the second dot reaches the height that the first had at frame 12, ten frames
  // behind it.
  frames(10);
  EXPECT_NEAR(second->getPositionY(), 26, 0.5);
  frames(60);  // a whole loop later the same pose again
  EXPECT_NEAR(second->getPositionY(), 26, 0.5);
  EXPECT_TRUE(timeline->isPlaying());
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(ShellLayoutsTest, TheTitleScreenDrawsFinished) {
  Node* home = LayoutLoader::createNode("home.csb");
  ASSERT_NE(home, nullptr);
  scene()->addChild(home);
  hold(seekNodeByName(home, "Panel_guang"), "res/home/fengmian_guang", "animation");
  hold(seekNodeByName(home, "Panel_person"), "res/home/fengmian", "animation");
  hold(seekNodeByName(home, "Panel_biaoti"), "res/home/logo", "animation2");
  SkeletonAnimation* start = hold(seekNodeByName(home, "Panel_start"), "res/home/start", "start02", 1.2f);
  // Lifts the button's panel above the bubbles, which are added to the same parent later and would
  // otherwise be drawn over it.
  seekNodeByName(home, "Panel_start")->setLocalZOrder(1);
  ParticleSystem* bubbles = ParticleSystem::create("res/home/effect_fengmian_paopao.plist");
  ASSERT_NE(bubbles, nullptr);
  bubbles->setPosition(320, 0);
  home->addChild(bubbles);
  // Four seconds, so that the bubbles have spread and the animations are under way when the
  // picture is taken.
  frames(60 * 4);
  // hold() reports a failed load without ending the test, so the button is checked again before
  // its pixels are read.
  ASSERT_NE(start, nullptr);
  const Image image = renderAndSave(*home, "home_screen.png");

  // The start button's face where the layout puts it, the small buttons in the corners.
  const auto face = at(image, 320 - 60, 165);
  EXPECT_GT(face[0], 200);
  EXPECT_GT(face[1], 170);
  EXPECT_LT(face[2], 140);
  for (const char* name : {"Button_share", "Button_rate", "Button_music_on", "Button_forparents"}) {
    Node* button = seekNodeByName(home, name);
    const Vec2 centre = button->getPosition();
    // Sampled 30 above the centre. The button's position is used as a screen position, which holds
    // as long as its parent sits at the origin.
    const auto pixel = at(image, static_cast<int>(centre.x), static_cast<int>(centre.y) + 30);
    EXPECT_EQ(pixel[3], 255) << name;
    const Size size = button->getContentSize();
    // The shorter side counts, so a wide but flat button fails as well.
    EXPECT_GE(std::min(size.width, size.height), 84) << name << ": big enough for a child";
  }
  // Nothing in this test hides these two, so the layout itself must load them invisible.
  EXPECT_FALSE(seekNodeByName(home, "Button_music_off")->isVisible());
  EXPECT_FALSE(seekNodeByName(home, "Button_dev")->isVisible());
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(ShellLayoutsTest, TheLoadingScreenShowsTheFishOverTheBouncingDots) {
  Node* logo = LayoutLoader::createNode("logo.csb");
  ASSERT_NE(logo, nullptr);
  scene()->addChild(logo);
  Node* person = seekNodeByName(logo, "Panel_person");
  EXPECT_FALSE(person->isVisible()) << "only the loading form shows the fish";
  // The test takes the part of the loading form here; a hidden panel would leave the fish out of
  // the picture.
  person->setVisible(true);
  hold(person, "res/logo/loading", "animation");
  Node* dots = LayoutLoader::createNode("res/logo/Ani_logo.csb");
  ui::ActionTimeline* timeline = LayoutLoader::createTimeline("res/logo/Ani_logo.csb");
  ASSERT_TRUE(dots && timeline);
  // The dots are a layout of their own with their own timeline, placed into a panel of the loading
  // screen.
  seekNodeByName(logo, "Panel_loading")->addChild(dots);
  dots->runAction(timeline);
  timeline->play("ani_loading", true);
  frames(40);
  const Image image = renderAndSave(*logo, "loading_screen.png");
  const auto fish = at(image, 320, 490);
  EXPECT_EQ(fish[3], 255);
  // High red at full opacity tells the body from a hole or an empty target at this point.
  EXPECT_GT(fish[0], 220) << "the fish's coral body in the middle of the circle";
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(ShellLayoutsTest, TheMessageBoxShowsItsTextOverADimmedScreen) {
  Node* box = LayoutLoader::createNode("messagebox.csb");
  ASSERT_NE(box, nullptr);
  scene()->addChild(box);
  auto* text = dynamic_cast<ui::Text*>(seekNodeByName(box, "Text_text"));
  ASSERT_NE(text, nullptr);
  // Long enough that it has to wrap inside the box, which the height check at the end depends on.
  text->setString("Do you want to go back to the house and pick another room?");
  seekNodeByName(box, "Button_ok")->setVisible(false);
  seekNodeByName(box, "Panel_1")->setVisible(false);
  frames(1);
  const Image image = renderAndSave(*box, "messagebox.png");
  // A corner away from the box, where only the dimming panel is drawn. Its alpha must lie between
  // clear and opaque.
  const auto dim = at(image, 20, 20);
  EXPECT_GT(dim[3], 100) << "the blocking panel dims the screen";
  EXPECT_LT(dim[3], 200);
  // The words wrap into a few lines that fit the text area of the box.
  EXPECT_LE(text->getContentSize().height, 200);
  EXPECT_GT(text->getContentSize().height, 60);
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

}  // namespace
}  // namespace reef
