// Builds the node tree of a layout document: one node per node object, with
// its common properties, the properties of its kind and its children.
#pragma once

#include "scene/Node.h"
#include "ui/LayoutDocument.h"
#include "ui/LayoutProperties.h"

namespace reef::ui {

class LayoutNodeReader {
 public:
  explicit LayoutNodeReader(const LayoutDocument& document) : document_(document) {}

  // The autoreleased node of a node object, or none when it is skipped.
  Node* read(const rapidjson::Value& object) const;

 private:
  Node* create(const std::string& type, const LayoutProperties& properties) const;
  void applyCommon(Node* node, const LayoutProperties& properties) const;
  void applyKind(Node* node, const LayoutProperties& properties) const;
  void readChildren(Node* node, const LayoutProperties& properties, const rapidjson::Value& object) const;

  const LayoutDocument& document_;
};

}  // namespace reef::ui
