// One row per window id: the form's class name, the drawing order its
// creator adds it at, and whether it answers the back key. A new form adds
// its row here and a thin show operation (declared in UIFactory.h, defined in
// the form's own source); nothing else.
//
//   scene->addChild(form, formOrder(WINDOW_VIDEO));
#pragma once

#include "GUI/WindowId.h"

// Drawing orders shared by the scenes, the rooms and their popups.
namespace form_order {
constexpr int kSceneLayer = 0;    // 0-3: the layers of a scene
constexpr int kRoomPopup = 5;     // popups of the room play forms
constexpr int kPopup = 10;        // popups over the menu bar and the hub
constexpr int kHighPopup = 20;    // popups over other popups
constexpr int kMessageBox = 200;  // message boxes, above everything
constexpr int kMenuBar = 10;      // the menu bar inside its form
}  // namespace form_order

struct FormEntry {
  WINDOW_ID id;
  const char* className;  // none for the unused ids
  int order;              // drawing order in the parent its creator picks
  bool answersBackKey;    // the key listener stays on after init
};

// The row of `id`; a row with no class name for ids outside 0-25.
const FormEntry& formEntry(WINDOW_ID id);
inline int formOrder(WINDOW_ID id) { return formEntry(id).order; }
