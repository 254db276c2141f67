/*
 * Turns a demo name into a room and launches the game straight into the room held in m_room.
 */
#include "RoomDemoApp.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/RoomTable.h"
#include "SceneManager.h"
#include "base/FileUtils.h"

std::optional<EGameRoom> RoomDemoApp::roomNamed(const std::string& name) {
  // Without the leading :: the name would find this member itself.
  const RoomEntry* row = ::roomNamed(name);
  if (!row) return std::nullopt;
  return row->room;
}

bool RoomDemoApp::applicationDidFinishLaunching() {
  prepareLaunch();
  reef::FileUtils::instance().addSearchPath("res");
  Player* player = EntityMgr::instance()->createPlayer();
  player->customerId = ROLE_CUSTOMER_0;
  player->currentRoom = m_room;
  SceneManager::instance()->onStatusChanged(SCENE_GAME);
  // Reports failure when the switch did not leave the game scene current.
  return SceneManager::instance()->getCurrentSceneId() == SCENE_GAME;
}
