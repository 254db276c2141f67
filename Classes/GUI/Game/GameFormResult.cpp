// The room's end. Until the result panel with its flying coins is built in
// this file, the end is the simplest honest one: the room's gold is counted,
// paid and saved at once, and the player goes back to the house hub.
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "SceneManager.h"

void GameForm::turnToJiesuanForm(reef::Ref*) { TurnToJiesuanFormFuc(); }

void GameForm::FinishWatchVideoBaoXiang(reef::Ref*) {}

void GameForm::ShowJiesuanForm() {
  CountGoldforItemUse();
  if (Player* player = EntityMgr::instance()->getPlayer()) player->earnGold(goldEarned);
  SceneManager::instance()->onStatusChanged(SCENE_SELECT);
}

void GameForm::CountGoldforItemUse() {
  goldEarned = 0;
  Player* player = EntityMgr::instance()->getPlayer();
  if (!player) return;
  for (int type = 0; type < kItemTypeCount; ++type) {
    const Item* record = player->getItemList() ? player->getItemList()->getItemByID(type) : nullptr;
    const EItemUseType use = player->getItemUse(type);
    if (record && use == ITEM_USE_DONE) goldEarned += record->coinCompleted;
    if (record && use == ITEM_USE_PART) goldEarned += record->coinUsed;
    player->setItemUse(type, ITEM_USE_NONE);
  }
  if (player->missionItemApplied) goldEarned *= 2;
}
