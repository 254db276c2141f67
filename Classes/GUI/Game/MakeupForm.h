// The makeup room's play form (EGameRoom 1): seventeen styling and make-up
// tools on seven pages of a sliding tool bar ("makeup.csb") with the shared
// sub-menu of variants: hair styles and eye colours, foundation and blush,
// eye shadow, liner and brows, lipstick, gloss and lashes, glitter, face
// paint and freckles, the make-up remover and perfume, necklaces and hair
// clips. The painting tools paint through the blemishes' boards; the remover
// erases from all of them.
//
// Pages: right turns 0 -> 6, right on page 6 shows the well-done popup; its
// next button ends the room (page 7) while the makeup room is the current
// room, which opens the photo room.
#pragma once

#include "GUI/Game/ToolBarForm.h"

class MakeupForm : public ToolBarForm {
 public:
  static constexpr const char* kLayoutFile = "makeup.csb";
  static constexpr int kPageCount = 7;
  static constexpr int kFinalPage = kPageCount;  // the room is over

  MakeupForm();
  ~MakeupForm() override;

  void onEnter() override;
  bool init() override;
  // Only while the makeup room is the current room.
  void TurnToJiesuanFormFuc() override;

  const char* typeName() const override { return "MakeupForm"; }
};
