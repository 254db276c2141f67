// Loads SkeletonData from the JSON skeleton format and its atlas
// (docs/formats/skeleton.md, docs/formats/atlas.md).
#pragma once

#include <memory>
#include <string>

#include "anim/Atlas.h"
#include "anim/SkeletonData.h"

namespace reef {

class SkeletonJson {
 public:
  // Both files are found through FileUtils; `scale` multiplies every length.
  // nullptr and one error line when either file cannot be used.
  static std::shared_ptr<SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.0f);
  // `sourceName` names the skeleton in error lines.
  static std::shared_ptr<SkeletonData> parse(const std::string& json, std::unique_ptr<Atlas> atlas,
                                             float scale, const std::string& sourceName);
};

}  // namespace reef
