// The minimal examples of docs/formats load as documented.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AnimFixtures.h"
#include "anim/Atlas.h"
#include "anim/ParticleEmitterConfig.h"
#include "anim/SkeletonJson.h"
#include "base/Log.h"

namespace {

namespace fs = std::filesystem;

// The first fenced block of the given language on a docs/formats page.
std::string firstCodeBlock(const std::string& page, const std::string& language) {
  // The page comes from the source tree named by LAGOONA_SOURCE_DIR, so the working directory of
  // the test run does not matter.
  const fs::path root = LAGOONA_SOURCE_DIR;
  std::ifstream in(root / "docs/formats" / page);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // The newline is part of the search text, so an empty language matches a bare fence and not
  // "```json". A closing fence is bare too, so an untagged example must come before the page's
  // tagged blocks to be found.
  const std::string fence = "```" + language + "\n";
  const size_t start = all.find(fence);
  // A page that cannot be opened leaves the text empty and ends here as well; the callers assert
  // that the result is not empty.
  if (start == std::string::npos) return {};
  const size_t end = all.find("```", start + fence.size());
  return all.substr(start + fence.size(), end - start - fence.size());
}

TEST(FormatExamples, TheSkeletonAndAtlasExamplesLoad) {
  reef::clearErrorLines();
  const std::string atlasText = firstCodeBlock("atlas.md", "");
  ASSERT_FALSE(atlasText.empty());
  auto atlas = reef::Atlas::parse(atlasText, "", "atlas.md");
  ASSERT_NE(atlas, nullptr);
  const std::string json = firstCodeBlock("skeleton.md", "json");
  ASSERT_FALSE(json.empty());
  // The skeleton example is resolved against the atlas example, so the two pages must agree. The
  // atlas is moved away here and cannot be used afterwards.
  auto data = reef::SkeletonJson::parse(json, std::move(atlas), 1, "skeleton.md");
  ASSERT_NE(data, nullptr);
  EXPECT_NE(data->findAnimation("open"), nullptr);
  EXPECT_TRUE(reef::errorLines().empty());
}

TEST(FormatExamples, TheParticleExampleLoads) {
  const std::string xml = firstCodeBlock("particles.md", "xml");
  ASSERT_FALSE(xml.empty());
  reef::clearErrorLines();
  auto config = reef::ParticleEmitterConfig::parse(xml, anim_test::fixturePath(""), "particles.md");
  ASSERT_NE(config, nullptr);
  EXPECT_FLOAT_EQ(config->emissionRate(), 20);
  EXPECT_FLOAT_EQ(config->duration, 0.5f);
  EXPECT_FLOAT_EQ(config->endColor.a, 0);
  EXPECT_TRUE(reef::errorLines().empty());  // spark.png is one of the fixtures
}

}  // namespace
