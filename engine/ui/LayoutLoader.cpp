#include "ui/LayoutLoader.h"

#include <map>

#include "base/Log.h"
#include "ui/LayoutDocument.h"
#include "ui/LayoutNodeReader.h"
#include "ui/TimelineReader.h"

namespace reef::ui {
namespace {

// Nested layouts deeper than this are taken for a file that includes itself.
constexpr int kMaxNesting = 8;
// A file that includes itself several times grows exponentially with the
// depth; one top-level load tries at most this many nested layouts.
constexpr int kMaxNestedLoads = 256;
int nesting = 0;
int nestedLoads = 0;
// Whether the current top-level load has hit a nesting limit; it is said once.
bool limitHitInThisLoad = false;

Node* refuseNested(const std::string& fileName, const std::string& limit) {
  if (!limitHitInThisLoad) {
    REEF_LOG_ERROR("%s: %s (does a file include itself?); not loaded", fileName.c_str(), limit.c_str());
  }
  limitHitInThisLoad = true;
  return nullptr;
}

std::map<std::string, LayoutLoader::NodeFactory>& factories() {
  static std::map<std::string, LayoutLoader::NodeFactory> registry;
  return registry;
}

}  // namespace

Node* LayoutLoader::createNode(const std::string& fileName) {
  if (nesting == 0) {
    nestedLoads = 0;
    limitHitInThisLoad = false;
  } else if (++nestedLoads > kMaxNestedLoads) {
    return refuseNested(fileName,
                        "more than " + std::to_string(kMaxNestedLoads) + " nested layouts in one load");
  }
  if (nesting >= kMaxNesting) {
    return refuseNested(fileName, "layouts nested more than " + std::to_string(kMaxNesting) + " deep");
  }
  std::unique_ptr<LayoutDocument> document = LayoutDocument::load(fileName);
  if (!document) return nullptr;
  ++nesting;
  Node* root = LayoutNodeReader(*document).read(document->root());
  --nesting;
  if (!root) REEF_LOG_ERROR("%s: the root node could not be built", fileName.c_str());
  return root;
}

ActionTimeline* LayoutLoader::createTimeline(const std::string& fileName) {
  std::unique_ptr<LayoutDocument> document = LayoutDocument::load(fileName);
  if (!document) return nullptr;
  return TimelineReader(*document).read();
}

void LayoutLoader::registerNodeFactory(const std::string& type, NodeFactory factory) {
  factories()[type] = std::move(factory);
}

void LayoutLoader::unregisterNodeFactory(const std::string& type) { factories().erase(type); }

bool LayoutLoader::hasNodeFactory(const std::string& type) { return factories().count(type) != 0; }

const LayoutLoader::NodeFactory* LayoutLoader::nodeFactory(const std::string& type) {
  auto found = factories().find(type);
  return found == factories().end() ? nullptr : &found->second;
}

}  // namespace reef::ui
