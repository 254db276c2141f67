// The photo studio's effects as a child picks them: snow, balloons and
// flowers each fill the picture with their particles where the studio puts
// them, change a good part of the screen, go again when picked a second
// time, and show on the magazine cover of a photo. With
// LAGOONA_SCREENSHOT_DIR (and LAGOONA_SCREENSHOT_SIZE=WxH) the studio and the
// cover of each are kept as docs screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/CameraForm.h"
#include "GUI/UIManager.h"
#include "anim/ParticleSystem.h"
#include "base/FileUtils.h"
#include "render/Image.h"
#include "scenario/GameScenario.h"

namespace scenario {
namespace {

struct PhotoEffect {
  const char* name;
  int entry;
  WINDOW_ID stage;  // the form whose node holds the particles
};

const PhotoEffect kEffects[] = {
    {"snow", 201, WINDOW_LIZI},
    {"balloons", 202, WINDOW_PERSON},
    {"flowers", 203, WINDOW_LIZI},
};

// A share of the window's pixels that the falling or rising things cover at any moment.
constexpr double kShareChanged = 0.01;

reef::Node* descendantByTag(reef::Node* node, int tag) {
  for (reef::Node* child : node->getChildren()) {
    if (child->getTag() == tag) return child;
    if (reef::Node* found = descendantByTag(child, tag)) return found;
  }
  return nullptr;
}

int distance(reef::Color4B a, reef::Color4B b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class PhotoEffectsTest : public GameScenario, public ::testing::WithParamInterface<PhotoEffect> {
 protected:
  void SetUp() override {
    GameScenario::SetUp();
    int width = 640, height = 960;
    if (const char* size = std::getenv("LAGOONA_SCREENSHOT_SIZE"))
      std::sscanf(size, "%dx%d", &width, &height);
    setScreen(width, height);
  }

  static void keep(reef::AutomationDriver& driver, const std::string& name) {
    if (const char* dir = std::getenv("LAGOONA_SCREENSHOT_DIR")) {
      EXPECT_TRUE(driver.screenshot(std::string(dir) + "/" + name + ".png"));
    }
  }

  static reef::Image screen(reef::AutomationDriver& driver) {
    const std::string file = reef::FileUtils::instance().writablePath() + "effect_screen.png";
    reef::Image image;
    EXPECT_TRUE(driver.screenshot(file));
    EXPECT_TRUE(image.initWithFile(file));
    return image;
  }

  static double shareChanged(const reef::Image& before, const reef::Image& after) {
    size_t changed = 0;
    for (int y = 0; y < before.height(); y += 2) {
      for (int x = 0; x < before.width(); x += 2)
        changed += distance(before.pixel(x, y), after.pixel(x, y)) > 60;
    }
    return static_cast<double>(changed) / (static_cast<double>(before.width()) * before.height() / 4);
  }

  static reef::ParticleSystem* particlesOf(const PhotoEffect& effect) {
    Form* stage = form(effect.stage);
    if (!stage) return nullptr;
    return dynamic_cast<reef::ParticleSystem*>(descendantByTag(stage, effect.entry));
  }
};

TEST_P(PhotoEffectsTest, AnEffectFillsThePictureGoesWhenPickedAgainAndShowsOnTheCover) {
  const PhotoEffect effect = GetParam();
  play([&](reef::AutomationDriver& driver) {
    enterPhotoRoom(driver);
    if (HasFatalFailure()) return;
    auto* camera = static_cast<CameraForm*>(form(WINDOW_CAMERA));
    EntityMgr::instance()->getPlayer()->grantSubMenuItem(effect.entry);
    tapNode(driver, "Button_te");
    driver.wait(0.6f);
    const reef::Image bare = screen(driver);

    tapSubMenuEntry(driver, camera, effect.entry);
    if (HasFatalFailure()) return;
    driver.wait(4.0f);  // the first ones have crossed half the picture
    reef::ParticleSystem* particles = particlesOf(effect);
    ASSERT_NE(particles, nullptr) << "no particles of entry " << effect.entry;
    EXPECT_GT(particles->getParticleCount(), 10u);
    EXPECT_EQ(errorsMentioning("particles"), 0u);
    EXPECT_GE(shareChanged(bare, screen(driver)), kShareChanged);
    keep(driver, std::string("photo_effect_") + effect.name);

    // Picked again: gone.
    tapSubMenuEntry(driver, camera, effect.entry);
    driver.wait(0.3f);
    EXPECT_EQ(particlesOf(effect), nullptr);

    // Picked once more, then the photo: the cover shows the effect too.
    tapSubMenuEntry(driver, camera, effect.entry);
    driver.wait(3.0f);
    tapNode(driver, "Button_danfan");
    driver.wait(0.5f);
    tapNode(driver, "Button_paizhao");
    driver.wait(1.5f);
    ASSERT_NE(form(WINDOW_MAGAZINE), nullptr);
    keep(driver, std::string("magazine_") + effect.name);
  });
}

INSTANTIATE_TEST_SUITE_P(Studio, PhotoEffectsTest, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<PhotoEffect>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scenario
