// Finding the named parts of a screen built from a layout file.
//
// Usage:
//   auto* ok = sup::SupWidget::find<reef::ui::Button>(root, "Button_ok", kLayoutFile);
//   if (ok) ok->addTouchEventListener(...);
//
// A part that is missing, or of another kind than asked, gives none and one
// error line naming the layout file and the part; the caller goes on without
// it. A null root (a layout that did not load, already logged by the loader)
// gives none without another line.
#pragma once

#include <type_traits>

#include "scene/Node.h"
#include "ui/Helper.h"
#include "ui/Widget.h"

namespace sup {

class SupWidget {
 public:
  // The first part of that name under root (root included, depth first).
  template <typename T = reef::ui::Widget>
  static T* find(reef::Node* root, const char* name, const char* layoutFile) {
    if (!root) return nullptr;
    reef::Node* node = nullptr;
    if constexpr (std::is_base_of_v<reef::ui::Widget, T>)
      node = reef::ui::seekWidgetByName(root, name);
    else
      node = reef::ui::seekNodeByName(root, name);
    return checked<T>(node, name, layoutFile);
  }

  // The direct child of that name of parent.
  template <typename T = reef::Node>
  static T* findChild(reef::Node* parent, const char* name, const char* layoutFile) {
    if (!parent) return nullptr;
    return checked<T>(parent->getChildByName(name), name, layoutFile);
  }

 private:
  template <typename T>
  static T* checked(reef::Node* node, const char* name, const char* layoutFile) {
    auto* found = dynamic_cast<T*>(node);
    if (!found) reportMissing(name, layoutFile, node != nullptr);
    return found;
  }

  static void reportMissing(const char* name, const char* layoutFile, bool ofAnotherKind);
};

}  // namespace sup
