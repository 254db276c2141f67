// Lookups in widget trees built from layout files.
#pragma once

#include <string>

#include "scene/Node.h"

namespace reef::ui {

class Widget;

// The first node of that name in a depth-first, pre-order walk of the tree
// (the root itself included); none when there is none.
Node* seekNodeByName(Node* root, const std::string& name);
// The first widget of that name in the same walk.
Widget* seekWidgetByName(Node* root, const std::string& name);
// The first widget with that tag in the same walk.
Widget* seekWidgetByTag(Node* root, int tag);

}  // namespace reef::ui
