/*
 * Feeds property lists, from fixture files and from strings built here, to the emitter config
 * reader and checks three outcomes: values read as written, files rejected with a null result, and
 * unusable values replaced while the emitter still loads. The error log is shared between calls,
 * so the tests that count its lines clear it right before the call they measure.
 */
#include <gtest/gtest.h>

#include "AnimFixtures.h"
#include "anim/ParticleEmitterConfig.h"
#include "base/Log.h"

namespace {

using anim_test::fixturePath;
using reef::ParticleEmitterConfig;

std::string plist(const std::string& entries) {
  return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

// The two keys an emitter cannot do without, as the "no particles" and "no lifespan" cases show.
// Entries appended to this text are therefore the sole reason for a failure.
const std::string kMinimal =
    "<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>2</real>";

TEST(ParticleEmitterConfig, ReadsTheEmitterKeys) {
  auto config = ParticleEmitterConfig::loadFromFile(fixturePath("sparkles.plist"));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->mode, ParticleEmitterConfig::Mode::Gravity);
  EXPECT_EQ(config->positionType, ParticleEmitterConfig::PositionType::Free);
  EXPECT_EQ(config->maxParticles, 60);
  // A duration of -1 is kept as it stands and means an emitter without an end.
  EXPECT_FLOAT_EQ(config->duration, -1);
  EXPECT_FLOAT_EQ(config->life, 1.2f);
  EXPECT_FLOAT_EQ(config->lifeVariance, 0.4f);
  EXPECT_FLOAT_EQ(config->angleVariance, 40);
  EXPECT_EQ(config->gravity, reef::Vec2(0, -60));
  EXPECT_EQ(config->sourcePositionVariance, reef::Vec2(30, 5));
  EXPECT_FLOAT_EQ(config->startColor.g, 0.92f);
  EXPECT_FLOAT_EQ(config->startColorVariance.b, 0.2f);
  EXPECT_FLOAT_EQ(config->endColor.a, 0.1f);
  EXPECT_FLOAT_EQ(config->endSizeVariance, 2);
  EXPECT_FLOAT_EQ(config->endSpin, 180);
  EXPECT_FLOAT_EQ(config->tangentialAccelerationVariance, 5);
  // The rate is derived, not read: 60 particles over a mean life of 1.2 s give 50 per second,
  // which holds the population near the maximum.
  EXPECT_FLOAT_EQ(config->emissionRate(), 50);
  // The file's texture name is resolved against the folder of the property list.
  EXPECT_EQ(config->texturePath, fixturePath("spark.png"));
  EXPECT_EQ(config->blendSource, 1u);
  // 0x0303 is 771, the same factor that the burst test below writes in decimal.
  EXPECT_EQ(config->blendDestination, 0x0303u);
}

TEST(ParticleEmitterConfig, ReadsRadiusModeAndPositionType) {
  auto config = ParticleEmitterConfig::loadFromFile(fixturePath("orbit.plist"));
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->mode, ParticleEmitterConfig::Mode::Radius);
  EXPECT_EQ(config->positionType, ParticleEmitterConfig::PositionType::Grouped);
  EXPECT_FLOAT_EQ(config->startRadius, 100);
  EXPECT_FLOAT_EQ(config->endRadius, 20);
  EXPECT_FLOAT_EQ(config->rotatePerSecond, 90);
  // The -1 is stored unchanged; the simulation is what turns it into "keep the start size".
  EXPECT_FLOAT_EQ(config->endSize, -1);
}

TEST(ParticleEmitterConfig, AStraightAlphaSourceFactorBecomesOneForPremultipliedColour) {
  auto config = ParticleEmitterConfig::loadFromFile(fixturePath("burst.plist"));
  ASSERT_NE(config, nullptr);
  // Premultiplied colour already contains its alpha, so GL_SRC_ALPHA would apply it twice: white
  // at alpha 0.5 is stored as 0.5 and would be drawn as 0.25. The factor 1 avoids that.
  EXPECT_EQ(config->blendSource, 1u);         // GL_SRC_ALPHA in the file
  EXPECT_EQ(config->blendDestination, 771u);  // GL_ONE_MINUS_SRC_ALPHA
}

TEST(ParticleEmitterConfig, BrokenFilesAreRejectedWithOneErrorLine) {
  struct Case {
    const char* name;
    std::string xml;
  };
  // The value cases start from kMinimal so that the required keys are present. 1e39 is a valid
  // double but lies above the float maximum of about 3.4e38, and "nan" parses as a number yet is
  // not finite.
  const Case cases[] = {
      {"bad XML", "<plist><dict><key>angle</key><real>1</dict>"},
      {"not a property list", "<config><angle>1</angle></config>"},
      {"value without key", plist("<real>1</real>")},
      {"key without value", plist(kMinimal + "<key>angle</key>")},
      {"not a number", plist(kMinimal + "<key>angle</key><real>up</real>")},
      {"too large for a float", plist(kMinimal + "<key>speed</key><real>1e39</real>")},
      {"not a finite number", plist(kMinimal + "<key>startParticleSize</key><real>nan</real>")},
      {"no particles",
       plist("<key>maxParticles</key><integer>0</integer><key>particleLifespan</key><real>1</real>")},
      {"no lifespan", plist("<key>maxParticles</key><integer>5</integer>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reef::clearErrorLines();
    // The case name is passed as the source name, which the error line has to repeat. None of
    // these texts names a texture, yet one line is expected, so a rejected file must not report
    // the texture as well.
    EXPECT_EQ(ParticleEmitterConfig::parse(c.xml, "", c.name), nullptr);
    ASSERT_EQ(reef::errorLines().size(), 1u);
    EXPECT_NE(reef::errorLines()[0].find(c.name), std::string::npos) << reef::errorLines()[0];
  }
  reef::clearErrorLines();
  EXPECT_EQ(ParticleEmitterConfig::loadFromFile("/no/such.plist"), nullptr);
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

// Whole numbers beyond int or GL enum range, which the emitter used to
// convert as they were (undefined behaviour, then memory for 1e30 particles).
TEST(ParticleEmitterConfig, OutOfRangeCountsAndBlendFactorsFallBackWithOneErrorLine) {
  // Kept apart from kMinimal because the count cases bring their own maxParticles key.
  const std::string lifespan = "<key>particleLifespan</key><real>2</real>";
  struct Case {
    const char* name;
    std::string entries;
    int maxParticles;
    uint32_t blendSource, blendDestination;
  };
  // Expected are the fallbacks: 10000 for a count that does not fit an int (2147483648 is one past
  // its maximum), and 1 and 771 for the blend factors. The count cases name no factors and expect
  // the same pair, so a bad factor ends up like an absent one.
  const Case cases[] = {
      {"huge count", "<key>maxParticles</key><real>1e30</real>" + lifespan, 10000, 1, 771},
      {"count past int", "<key>maxParticles</key><integer>2147483648</integer>" + lifespan, 10000, 1, 771},
      {"negative source factor", kMinimal + "<key>blendFuncSource</key><integer>-1</integer>", 10, 1, 771},
      {"huge destination factor", kMinimal + "<key>blendFuncDestination</key><real>1e20</real>", 10, 1, 771},
      {"fractional factor", kMinimal + "<key>blendFuncDestination</key><real>770.5</real>", 10, 1, 771},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reef::clearErrorLines();
    // The oversized positionType is added to each case. It has to end as Free without a line of
    // its own, or the count of two below would not hold.
    auto config = ParticleEmitterConfig::parse(plist(c.entries + "<key>positionType</key><real>1e30</real>"),
                                               "", c.name);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->maxParticles, c.maxParticles);
    EXPECT_EQ(config->blendSource, c.blendSource);
    EXPECT_EQ(config->blendDestination, c.blendDestination);
    EXPECT_EQ(config->positionType, ParticleEmitterConfig::PositionType::Free);
    // One line for the value, one for the texture that the file does not name.
    ASSERT_EQ(reef::errorLines().size(), 2u);
    EXPECT_NE(reef::errorLines()[0].find(c.name), std::string::npos) << reef::errorLines()[0];
  }
}

TEST(ParticleEmitterConfig, AMissingTextureStillLoadsTheEmitter) {
  reef::clearErrorLines();
  // The texture is looked for in the given folder and is not there. The boolean yCoordFlipped
  // entry must pass without adding an error line.
  auto config = ParticleEmitterConfig::parse(
      plist(kMinimal + "<key>textureFileName</key><string>gone.png</string><key>yCoordFlipped</key><true/>"),
      "/tmp/", "missing texture");
  ASSERT_NE(config, nullptr);
  // The path is left empty instead of pointing at a file that does not exist.
  EXPECT_TRUE(config->texturePath.empty());
  EXPECT_EQ(reef::errorLines().size(), 1u);
}

}  // namespace
