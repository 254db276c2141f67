// The developer's painting-board demo (`lagoona --demo board`), started
// instead of the game: the heroine with the five board kinds, an eraser,
// undo and slow clearing (docs/game/boards.md).
#pragma once

#include "platform/Application.h"

class BoardDemoApp : public reef::Application {
 public:
  bool applicationDidFinishLaunching() override;
};
