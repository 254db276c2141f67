/*
 * Reads a line-based text format into pages and named regions, and answers lookups by name.
 * Loading resolves the file and passes its text and folder to the parser, which checks each
 * statement as it comes. A region belongs to the page declared last before it, so the order of
 * lines matters. The first bad line ends parsing with a logged line number, and no partial atlas
 * is returned.
 */
#include "anim/Atlas.h"

#include <sstream>

#include "base/FileUtils.h"
#include "base/Log.h"

namespace reef {
namespace {

std::string folderOf(const std::string& path) {
  // The slash is kept, so "ui/main.atlas" gives "ui/" and an image name can be appended directly;
  // a path without a slash gives an empty folder.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads exactly these integer fields; false when one is missing or more follow.
bool readIntegers(std::istringstream& fields, std::initializer_list<int*> outputs) {
  for (int* output : outputs) {
    if (!(fields >> *output)) return false;
  }
  std::string extra;
  return !(fields >> extra);
}

}  // namespace

std::unique_ptr<Atlas> Atlas::loadFromFile(const std::string& file) {
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  const auto text = path.empty() ? std::nullopt : FileUtils::instance().readText(path);
  if (!text) {
    REEF_LOG_FILE_ERROR(file, "atlas: cannot read %s", file.c_str());
    return nullptr;
  }
  return parse(*text, folderOf(path), file);
}

std::unique_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& folder,
                                    const std::string& sourceName) {
  auto atlas = std::make_unique<Atlas>();
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  const auto fail = [&](const char* problem) {
    REEF_LOG_FILE_ERROR(sourceName, "atlas %s line %d: %s", sourceName.c_str(), lineNumber, problem);
    return nullptr;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string statement;
    // Blank lines and comments are skipped but still counted, so that error messages name the
    // right line.
    if (!(fields >> statement) || statement[0] == '#') continue;
    if (statement == "page") {
      AtlasPage page;
      std::string image;
      // Fields are split at white space, so an image name cannot contain spaces.
      if (!(fields >> image) || !readIntegers(fields, {&page.width, &page.height}) || page.width <= 0 ||
          page.height <= 0) {
        return fail("expected: page <image> <width> <height>");
      }
      page.imagePath = folder + image;
      atlas->pages_.push_back(std::move(page));
    } else if (statement == "region") {
      if (atlas->pages_.empty()) return fail("region before any page");
      AtlasRegion region;
      if (!(fields >> region.name) ||
          !readIntegers(fields, {&region.x, &region.y, &region.width, &region.height})) {
        return fail("expected: region <name> <x> <y> <width> <height>");
      }
      const AtlasPage& page = atlas->pages_.back();
      // Subtracting from the page size avoids the integer overflow that x + width could cause with
      // huge values; x and y are already known not to be negative here.
      if (region.x < 0 || region.y < 0 || region.width < 1 || region.height < 1 ||
          region.width > page.width - region.x || region.height > page.height - region.y) {
        return fail("region outside its page");
      }
      if (atlas->regionIndexByName_.count(region.name)) return fail("duplicate region name");
      region.page = static_cast<int>(atlas->pages_.size()) - 1;
      // On a page 256 pixels wide, x = 64 and width = 32 give u0 = 0.25 and u1 = 0.375.
      region.u0 = static_cast<float>(region.x) / page.width;
      region.v0 = static_cast<float>(region.y) / page.height;
      region.u1 = static_cast<float>(region.x + region.width) / page.width;
      region.v1 = static_cast<float>(region.y + region.height) / page.height;
      // The size before the push is the index the region is about to get. Indices stay valid while
      // the vector grows, which pointers would not.
      atlas->regionIndexByName_[region.name] = atlas->regions_.size();
      atlas->regions_.push_back(std::move(region));
    } else {
      return fail("unknown statement");
    }
  }
  return atlas;
}

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  const auto found = regionIndexByName_.find(name);
  // The pointer refers into the atlas's own list, so it must not outlive the atlas.
  return found == regionIndexByName_.end() ? nullptr : &regions_[found->second];
}

}  // namespace reef
