// The built skeletons, atlases and particle files of the start-up screens and the fish
// tails, loaded through the engine: they parse, hold the animations and events the game
// code asks for, the start button's outline is its circle, atlas pages hold the art
// pixels unchanged, and the title screen draws. Skipped when LAGOONA_ASSETS is unset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "anim/Animation.h"
#include "anim/Atlas.h"
#include "anim/ParticleEmitterConfig.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "anim/SkeletonBounds.h"
#include "base/FileUtils.h"
#include "base/Log.h"
#include "engine/render/GLTestFixture.h"
#include "render/Image.h"
#include "render/Sprite.h"

namespace reef {
namespace {

// One event of an animation, with its time in seconds from the animation's start.
struct EventKey {
  std::string name;
  float time;
};

// What the game expects of one animation. The events are compared by index and their number must
// match, so they are listed in the file's order, and an empty list means the animation may have no
// events.
struct AnimationCase {
  std::string name;
  float duration;
  bool loops;  // plays in a loop in the game: must end in the pose it starts with
  std::vector<EventKey> events;
};

struct SkeletonCase {
  std::string path;  // without extension
  std::vector<AnimationCase> animations;
};

// The table that both the skeleton test and the atlas test walk through. A skeleton added here is
// covered by both.
std::vector<SkeletonCase> skeletonCases() {
  std::vector<SkeletonCase> cases = {
      {"res/logo/loading", {{"animation", 1.6f, true, {}}}},
      {"res/home/fengmian_guang", {{"animation", 4.0f, true, {}}}},
      {"res/home/fengmian", {{"animation", 3.2f, true, {}}}},
      {"res/home/logo",
       {{"animation", 1.5f, false, {{"effect_logo_paopao", 1.0f}, {"effect_logo_star", 1.3f}}},
        {"animation2", 2.4f, true, {}}}},
      {"res/home/start",
       {{"start01", 0.9f, false, {{"lizi001", 0.4f}}},
        {"start02", 1.2f, true, {}},
        {"start03", 0.6f, false, {{"lizi002", 0.28f}}}}},
  };
  // Gives yuwei01 to yuwei09. The zero is part of the fixed text, so this naming works for single
  // digits only.
  for (int tail = 1; tail <= 9; ++tail) {
    cases.push_back({"res/person/yuwei/yuwei0" + std::to_string(tail), {{"animation", 2.4f, true, {}}}});
  }
  return cases;
}

// Points the engine's file lookup at the built assets for one test and puts the old settings back
// afterwards. The lookup is a singleton shared by the whole test program, so a test that left its
// root or search paths changed would affect those that run later.
class ShellAssetsTest : public testing::GLTestFixture {
 protected:
  void SetUp() override {
    const char* assets = std::getenv("LAGOONA_ASSETS");
    // This returns before assets_ is set and before the GL setup runs. TearDown() relies on that
    // to recognise a skipped test.
    if (!assets || !*assets) GTEST_SKIP() << "LAGOONA_ASSETS is not set";
    assets_ = assets;
    GLTestFixture::SetUp();
    savedRoot_ = FileUtils::instance().resourceRoot();
    savedPaths_ = FileUtils::instance().searchPaths();
    FileUtils::instance().setResourceRoot(assets_);
    FileUtils::instance().setSearchPaths({"res"});
    // Several tests end by requiring an empty error list, so lines left by earlier tests must go
    // first.
    clearErrorLines();
  }

  void TearDown() override {
    // gtest calls TearDown() after a skip too. An empty assets_ then means that nothing was saved
    // or set up, and restoring would overwrite the real settings with empty ones.
    if (assets_.empty()) return;
    FileUtils::instance().setResourceRoot(savedRoot_);
    FileUtils::instance().setSearchPaths(savedPaths_);
    GLTestFixture::TearDown();
  }

  // Takes the path without its extension and returns a plain pointer, so each caller either holds
  // the result in a RefPtr or adds it to a parent node.
  static SkeletonAnimation* load(const std::string& path, float scale = 1) {
    return SkeletonAnimation::create(path + ".json", path + ".atlas", scale);
  }

  // Every bone's world transform (through three points) and every slot's colour.
  static std::vector<float> pose(const SkeletonAnimation& skeleton) {
    std::vector<float> values;
    // Three points fix a 2D affine transform: the origin gives the position, the other two the
    // axes with their rotation, scale and shear. Being 100 units out, they magnify small errors,
    // so a tolerance of 1e-3 on the points holds each axis to about 1e-5. A skeleton with 2 bones
    // and 3 slots gives 2 * 6 + 3 * 4 = 24 values.
    for (const Bone& bone : skeleton.getSkeleton().bones()) {
      for (const Vec2 point : {Vec2(0, 0), Vec2(100, 0), Vec2(0, 100)}) {
        const Vec2 world = bone.localToWorld(point);
        values.insert(values.end(), {world.x, world.y});
      }
    }
    for (const Slot& slot : skeleton.getSkeleton().slots()) {
      values.insert(values.end(), {slot.color.r, slot.color.g, slot.color.b, slot.color.a});
    }
    return values;
  }

  std::string assets_, savedRoot_;
  std::vector<std::string> savedPaths_;
};

TEST_F(ShellAssetsTest, EverySkeletonLoadsWithTheAnimationsAndEventsTheGameUses) {
  for (const SkeletonCase& c : skeletonCases()) {
    SCOPED_TRACE(c.path);
    RefPtr<SkeletonAnimation> skeleton(load(c.path));
    // The message is built only if the load failed. The error list may still be empty then, and
    // back() must not be called on an empty list.
    ASSERT_TRUE(skeleton) << (errorLines().empty() ? "" : errorLines().back());
    const SkeletonData& data = skeleton->getSkeleton().data();
    for (const AnimationCase& a : c.animations) {
      SCOPED_TRACE(a.name);
      const Animation* animation = data.findAnimation(a.name);
      ASSERT_NE(animation, nullptr);
      EXPECT_NEAR(animation->duration(), a.duration, 1e-4);
      // Fatal, because the loop below uses one index for both lists.
      ASSERT_EQ(animation->events().size(), a.events.size());
      for (size_t i = 0; i < a.events.size(); ++i) {
        EXPECT_EQ(animation->events()[i].name(), a.events[i].name);
        EXPECT_NEAR(animation->events()[i].time, a.events[i].time, 1e-4);
      }
      if (!a.loops) continue;
      // A loop that ends where it starts: the pose at the end equals the pose at 0.
      skeleton->setAnimation(0, a.name, false);
      // A step of zero poses the skeleton at the animation's start without moving time on. The
      // animation was set as not looping so that the next step stays on the last pose; a looping
      // one could wrap round to 0 and compare the start with itself.
      skeleton->update(0);
      const std::vector<float> start = pose(*skeleton);
      skeleton->update(a.duration);
      const std::vector<float> end = pose(*skeleton);
      ASSERT_EQ(end.size(), start.size());
      for (size_t i = 0; i < start.size(); ++i) EXPECT_NEAR(end[i], start[i], 1e-3) << "value " << i;
    }
  }
  // front() is evaluated only when the check fails, which is when the list has at least one line.
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(ShellAssetsTest, TheTitlePopsInOnceFiresItsParticleEventsThenBobs) {
  RefPtr<SkeletonAnimation> title(load("res/home/logo"));
  ASSERT_TRUE(title);
  title->setAnimation(0, "animation", false);
  // Queued behind the first animation, so it takes over when that one ends after 1.5 s.
  title->addAnimation(0, "animation2", true, 0);
  std::vector<std::string> fired;
  title->setEventListener(
      [&](int, TrackEntry*, const AnimationEvent& event) { fired.push_back(event.name()); });
  // Eight seconds: 1.5 s of the pop-in, then 6.5 s of the 2.4 s loop, which is more than two
  // rounds. An event that fired again in the loop would show up as an extra entry in fired.
  for (int frame = 0; frame < 60 * 8; ++frame) title->update(1.0f / 60);
  EXPECT_EQ(fired, (std::vector<std::string>{"effect_logo_paopao", "effect_logo_star"}));
  ASSERT_NE(title->getCurrent(0), nullptr);
  EXPECT_EQ(title->getCurrent(0)->animationName(), "animation2");
}

TEST_F(ShellAssetsTest, QueuedAnimationsTakeOverWithoutAJump) {
  struct HandOver {
    const char* path;
    const char* first;
    const char* next;
  };
  for (const HandOver& h : {HandOver{"res/home/logo", "animation", "animation2"},
                            HandOver{"res/home/start", "start01", "start02"}}) {
    SCOPED_TRACE(h.path);
    RefPtr<SkeletonAnimation> skeleton(load(h.path));
    ASSERT_TRUE(skeleton);
    skeleton->setAnimation(0, h.first, false);
    // One step of the whole duration lands on the last pose.
    skeleton->update(skeleton->getSkeleton().data().findAnimation(h.first)->duration());
    const std::vector<float> end = pose(*skeleton);
    // Set directly instead of queued, so that the next update of zero shows exactly the first pose
    // of the following animation.
    skeleton->setAnimation(0, h.next, true);
    skeleton->update(0);
    const std::vector<float> start = pose(*skeleton);
    ASSERT_EQ(end.size(), start.size());
    for (size_t i = 0; i < end.size(); ++i) EXPECT_NEAR(end[i], start[i], 1e-3) << "value " << i;
  }
}

TEST_F(ShellAssetsTest, TheStartButtonOutlineIsItsCircleFromTheFirstPoseAndThePressCompletes) {
  // As the home form does: scale 1.2, "start01" posed by one update of zero time.
  RefPtr<SkeletonAnimation> start(load("res/home/start", 1.2f));
  ASSERT_TRUE(start);
  start->setAnimation(0, "start01", false);
  start->addAnimation(0, "start02", true, 0);
  std::vector<std::string> fired;
  start->setEventListener(
      [&](int, TrackEntry*, const AnimationEvent& event) { fired.push_back(event.name()); });
  // The bounds are computed from the current pose, so the skeleton has to be posed before
  // bounds.update() reads it.
  start->update(0);
  SkeletonBounds bounds;
  bounds.update(start->getSkeleton());
  const Polygon* outline = bounds.polygon(start->getAttachment("collision", "collision"));
  ASSERT_NE(outline, nullptr);
  // The load scale is already part of the polygon, so the radius is scaled as well: 112 * 1.2 =
  // 134.4. In each of 24 directions a point at 130.4 must be inside and one at 138.4 outside; the
  // 4 units leave room for the polygon's straight edges.
  const float radius = 112 * 1.2f;
  for (float angle = 0; angle < 360; angle += 15) {
    const float a = angle * 3.14159265f / 180;
    const Vec2 direction(std::cos(a), std::sin(a));
    EXPECT_TRUE(outline->containsPoint(direction * (radius - 4))) << angle;
    EXPECT_FALSE(outline->containsPoint(direction * (radius + 4))) << angle;
  }

  // 90 frames are 1.5 s. "start01" ends at 0.9 s, so "start02" is playing by now, and the event at
  // 0.4 s has fired.
  for (int frame = 0; frame < 90; ++frame) start->update(1.0f / 60);
  EXPECT_EQ(start->getCurrent(0)->animationName(), "start02");
  EXPECT_EQ(fired, std::vector<std::string>{"lizi001"});

  int completions = 0, frames = 0;
  // Track and name are both checked, so the completion of another animation cannot end the loop
  // below.
  start->setCompleteListener([&](int track, TrackEntry* entry) {
    if (track == 0 && entry->animationName() == "start03") ++completions;
  });
  start->setAnimation(0, "start03", false);
  // The limit of 120 frames, or 2 s, keeps the test from hanging when the completion never comes.
  while (completions == 0 && frames < 120) {
    start->update(1.0f / 60);
    ++frames;
  }
  EXPECT_EQ(completions, 1);
  // 0.6 s at 60 frames a second is 36 frames. Adding 1/60 repeatedly is not exact in floating
  // point, so the end may fall one frame to either side.
  EXPECT_NEAR(frames, 36, 1);  // 0.6 s
  EXPECT_EQ(fired, (std::vector<std::string>{"lizi001", "lizi002"}));
}

TEST_F(ShellAssetsTest, AtlasPagesHoldTheArtPixelsUnchanged) {
  // Region name -> the art stage's picture of that name.
  std::map<std::string, std::string> pictures;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(assets_ + "/res")) {
    // The key is the file name without folder or extension. emplace() keeps the first picture
    // found when two share a name.
    if (entry.path().extension() == ".png")
      pictures.emplace(entry.path().stem().string(), entry.path().string());
  }
  int compared = 0;
  for (const SkeletonCase& c : skeletonCases()) {
    SCOPED_TRACE(c.path);
    const std::unique_ptr<Atlas> atlas = Atlas::loadFromFile(c.path + ".atlas");
    ASSERT_TRUE(atlas);
    std::vector<Image> pages(atlas->pages().size());
    // Loaded in the atlas's own order, because region.page is used below as an index into this
    // list.
    for (size_t i = 0; i < pages.size(); ++i) ASSERT_TRUE(pages[i].initWithFile(atlas->pages()[i].imagePath));
    for (const AtlasRegion& region : atlas->regions()) {
      SCOPED_TRACE(region.name);
      // Must come before the lookup by [], which would quietly add an empty path for a missing
      // name.
      ASSERT_TRUE(pictures.count(region.name));
      Image picture;
      ASSERT_TRUE(picture.initWithFile(pictures[region.name]));
      // Equal sizes mean the picture was packed whole and unscaled. They also keep the pixel loops
      // below within the picture.
      ASSERT_EQ(picture.width(), region.width);
      ASSERT_EQ(picture.height(), region.height);
      const Image& page = pages[region.page];
      int differing = 0;
      for (int y = 0; y < region.height; ++y) {
        for (int x = 0; x < region.width; ++x) {
          // A region is a plain offset into its page: with region.x = 10 and region.y = 20,
          // picture pixel (3, 4) is page pixel (13, 24).
          const Color4B a = picture.pixel(x, y), b = page.pixel(region.x + x, region.y + y);
          differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
        }
      }
      // Checked once per region, so that a wrong picture gives one failure with a count instead of
      // thousands of lines.
      EXPECT_EQ(differing, 0);
      ++compared;
    }
  }
  // Guards against a pass that compared next to nothing, for example because the atlases list no
  // regions.
  EXPECT_GT(compared, 60);
}

TEST_F(ShellAssetsTest, EveryParticleFileLoadsWithItsTextureAndBlend) {
  struct ParticleCase {
    const char* file;
    bool forever;
    bool additive;
  };
  const ParticleCase cases[] = {
      {"res/home/effect_fengmian_paopao.plist", true, false},
      {"res/home/effect_logo_paopao.plist", false, false},
      {"res/home/effect_logo_star.plist", false, true},
      {"res/home/effect_start01.plist", false, false},
      {"res/home/effect_start02.plist", false, true},
  };
  for (const ParticleCase& c : cases) {
    SCOPED_TRACE(c.file);
    const auto config = ParticleEmitterConfig::loadFromFile(c.file);
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->texturePath.empty());
    // A negative duration marks an emitter that never stops by itself.
    EXPECT_EQ(config->duration < 0, c.forever);
    EXPECT_EQ(config->blendSource, 1u);
    // The source factor is the same for every effect, so the destination factor alone separates
    // the additive ones from the rest.
    EXPECT_EQ(config->blendDestination, c.additive ? 1u : 0x0303u);
    // A finite effect lasts a few seconds at most, then it can go.
    if (!c.forever) {
      // A particle emitted at the very end of the duration can still live for life plus
      // lifeVariance, so the sum is the longest time the effect can be visible.
      EXPECT_LT(config->duration + config->life + config->lifeVariance, 6.0f);
    }
  }
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

// Also the picture docs/assets/animation-assets.md describes: the title screen's animated
// pieces over its background, mid-animation, saved for a look.
TEST_F(ShellAssetsTest, TheTitleScreenPiecesDrawWhereTheLayoutPutsThem) {
  // A fixed seed gives everything that draws on std::rand() the same sequence in each run.
  std::srand(3);
  RefPtr<Node> screen(Node::create());
  Sprite* background = Sprite::create("res/home/home_bg.png");
  ASSERT_NE(background, nullptr);
  background->setPosition(320, 480);
  // The order of -1 keeps the background behind the pieces, although they are added later.
  screen->addChild(background, -1);
  struct Piece {
    const char* path;
    const char* animation;
    float x, y, scale, time;
  };
  // The positions are in the 640 x 960 design space with y pointing up. The times differ so that
  // each piece is caught in the middle of its movement.
  const Piece pieces[] = {{"res/home/fengmian_guang", "animation", 320, 960, 1, 1.0f},
                          {"res/home/fengmian", "animation", 320, 425, 1, 0.5f},
                          {"res/home/logo", "animation2", 320, 800, 1, 0.3f},
                          {"res/home/start", "start02", 320, 165, 1.2f, 0.2f}};
  for (const Piece& piece : pieces) {
    SkeletonAnimation* skeleton = load(piece.path, piece.scale);
    ASSERT_NE(skeleton, nullptr) << piece.path;
    skeleton->setPosition(piece.x, piece.y);
    skeleton->setAnimation(0, piece.animation, true);
    skeleton->update(piece.time);
    screen->addChild(skeleton);
  }
  ParticleSystem* bubbles = ParticleSystem::create("res/home/effect_fengmian_paopao.plist");
  ASSERT_NE(bubbles, nullptr);
  bubbles->setPosition(320, 0);
  screen->addChild(bubbles);
  // Six seconds of frames let the bubbles build up before the picture is taken; right after
  // creation there would be few or none to draw.
  for (int frame = 0; frame < 60 * 6; ++frame) bubbles->update(1.0f / 60);

  const Image image = drawIntoTarget(*screen, 640, 960);
  // Image rows run from the top while the layout counts from the bottom: y = 165 in a 960 high
  // image is row 794.
  const auto at = [&](int x, int y) { return rgba(image, x, image.height() - 1 - y); };
  // The start button's yellow face at its centre-left, the heroine's skin on her cheek,
  // the title's coral "L", all opaque.
  const std::array<int, 4> button = at(320 - 60, 165), cheek = at(320 - 48, 425 + 52 + 160 * 7 / 10);
  // The samples are at (260, 165) and (272, 589). In 160 * 7 / 10 the multiplication runs first
  // and gives 112; 7 / 10 on its own would be 0 in integers.
  EXPECT_EQ(button[3], 255);
  EXPECT_GT(button[0], 200);
  EXPECT_GT(button[1], 170);
  // High red and green with little blue is what makes the sample yellow.
  EXPECT_LT(button[2], 140);
  EXPECT_EQ(cheek[3], 255);
  EXPECT_GT(cheek[0], 220);
  EXPECT_GT(bubbles->getParticleCount(), 5u);

  const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR");
  // TempDir() already ends in a separator, so only the folder from the environment gets a slash.
  const std::string path = (folder ? std::string(folder) + "/" : ::testing::TempDir()) + "title_assets.png";
  EXPECT_TRUE(image.saveToFile(path));
  std::printf("screenshot: %s\n", path.c_str());
  EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

}  // namespace
}  // namespace reef
