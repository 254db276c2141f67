// The room's end. This file holds the simplest honest end until the result
// panel and its gold count are built here: the well-done popup's next button
// takes the player back to the house hub.
#include "GUI/Game/GameForm.h"
#include "SceneManager.h"

void GameForm::turnToJiesuanForm(reef::Ref*) { TurnToJiesuanFormFuc(); }

void GameForm::FinishWatchVideoBaoXiang(reef::Ref*) {}

void GameForm::ShowJiesuanForm() {
  CountGoldforItemUse();
  SceneManager::instance()->onStatusChanged(SCENE_SELECT);
}

void GameForm::CountGoldforItemUse() { goldEarned = 0; }
