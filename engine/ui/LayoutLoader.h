// Builds node trees and timelines from layout files (".csb": JSON inside,
// documented in docs/formats/layout.md). Files are found through FileUtils'
// search paths, so "logo.csb" is found under "res/".
//
//   Node* root = LayoutLoader::createNode("logo.csb");
//   ActionTimeline* timeline = LayoutLoader::createTimeline("res/logo/Ani_logo.csb");
//
// Failures never throw: a missing file or bad JSON logs one error line and
// gives none; an unknown node type skips that node (and its children); a bad
// property value is ignored (the property keeps its default). Every line
// names the file and the node.
//
// Node kinds the ui module does not know itself (particle systems, skeletal
// animations) are built by factories that their modules register:
//
//   LayoutLoader::registerNodeFactory("Particle", [](const LayoutProperties& p) -> Node* { ... });
//
// The loader applies the common properties (name, position, ...) and the
// children to whatever node the factory returns.
#pragma once

#include <functional>
#include <string>

#include "scene/Node.h"
#include "ui/ActionTimeline.h"
#include "ui/LayoutProperties.h"

namespace reef::ui {

class LayoutLoader {
 public:
  // Returns an autoreleased node, or none when it cannot be made (after one
  // error line naming the factory's file and node).
  using NodeFactory = std::function<Node*(const LayoutProperties& properties)>;

  // The file's node tree, autoreleased; none when the file cannot be read.
  static Node* createNode(const std::string& fileName);
  // The file's timeline, autoreleased (without animations when the file has
  // none); none when the file cannot be read.
  static ActionTimeline* createTimeline(const std::string& fileName);

  static void registerNodeFactory(const std::string& type, NodeFactory factory);
  static void unregisterNodeFactory(const std::string& type);
  static bool hasNodeFactory(const std::string& type);
  // The factory of a type, or none.
  static const NodeFactory* nodeFactory(const std::string& type);
};

}  // namespace reef::ui
