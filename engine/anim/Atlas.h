// A texture atlas: named rectangles on page images (format: docs/formats/atlas.md).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace reef {

struct AtlasPage {
  std::string imagePath;  // full path of the page image
  int width = 0, height = 0;
};

struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the image's top-left
  // Texture coordinates, v = 0 at the top row of the image.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class Atlas {
 public:
  // Loads an atlas found through FileUtils; nullptr and one error line on failure.
  static std::unique_ptr<Atlas> loadFromFile(const std::string& file);
  // Parses atlas text; page images are relative to `folder`; `sourceName` names it in errors.
  static std::unique_ptr<Atlas> parse(const std::string& text, const std::string& folder,
                                      const std::string& sourceName);

  const AtlasRegion* findRegion(const std::string& name) const;
  const std::vector<AtlasPage>& pages() const { return pages_; }
  const std::vector<AtlasRegion>& regions() const { return regions_; }

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::map<std::string, size_t> regionIndexByName_;
};

}  // namespace reef
