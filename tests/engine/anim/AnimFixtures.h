// Paths of the anim test fixtures and the box skeleton most tests use.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "anim/SkeletonJson.h"

namespace anim_test {

inline std::string fixturePath(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::path(LAGOONA_SOURCE_DIR) / "tests/engine/anim/fixtures";
  return (folder / name).string();
}

inline std::shared_ptr<reef::SkeletonData> loadBox(float scale = 1) {
  return reef::SkeletonJson::load(fixturePath("box.json"), fixturePath("box.atlas"), scale);
}

}  // namespace anim_test
