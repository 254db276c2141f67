/*
 * Walks a node tree depth first and returns the first node that a given test accepts. The widget
 * lookups also test the type, so a plain node of the same name or tag is passed over and its
 * children are still searched.
 */
#include "ui/Helper.h"

#include "ui/Widget.h"

namespace reef::ui {
namespace {

template <typename Match>
Node* seek(Node* node, const Match& match) {
  if (!node) return nullptr;
  if (match(node)) return node;
  for (Node* child : node->getChildren()) {
    if (Node* found = seek(child, match)) return found;
  }
  return nullptr;
}

}  // namespace

Node* seekNodeByName(Node* root, const std::string& name) {
  return seek(root, [&](Node* node) { return node->getName() == name; });
}

Widget* seekWidgetByName(Node* root, const std::string& name) {
  // The match has already proved the type, so a static cast will do; it also passes null through.
  return static_cast<Widget*>(
      seek(root, [&](Node* node) { return node->getName() == name && dynamic_cast<Widget*>(node); }));
}

Widget* seekWidgetByTag(Node* root, int tag) {
  return static_cast<Widget*>(
      seek(root, [&](Node* node) { return node->getTag() == tag && dynamic_cast<Widget*>(node); }));
}

}  // namespace reef::ui
