/*
 * Gives the shared tool bar form the makeup room's tools, page count and layout, and ends the room
 * by earning the photo room.
 */
#include "GUI/Game/MakeupForm.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/MenuControl.h"
#include "GUI/UIFactory.h"

namespace {}  // namespace

MakeupForm::MakeupForm()
    : ToolBarForm(WINDOW_MAKEUP, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 38},
                  kPageCount) {}

MakeupForm::~MakeupForm() = default;

void MakeupForm::onEnter() { GameForm::onEnter(); }

bool MakeupForm::init() { return initRoom(kLayoutFile); }

void MakeupForm::TurnToJiesuanFormFuc() {
  Player* profile = player();
  // Without a player, or while another room is current, a call changes nothing, so the photo room
  // is not earned from there.
  if (!profile || profile->currentRoom != ROOM_MAKEUP) return;
  closeToolBar();
  if (menuControl) menuControl->setToMakeupBtnVisible(false);
  // Saved as earned at once; the house hub plays the unlock at its next opening.
  profile->earnPhotoRoom();
  ShowJiesuanForm();
  refreshPaopaoStatus();
}

Form* UIFactory::showMakeupForm() { return show<MakeupForm>(WINDOW_MAKEUP); }
