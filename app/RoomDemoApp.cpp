/*
 * Maps a demo name to a room and launches the game there. The player gets its customer and room
 * before the scene manager is told to switch to the game scene.
 */
#include "RoomDemoApp.h"

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "SceneManager.h"
#include "base/FileUtils.h"

std::optional<EGameRoom> RoomDemoApp::roomNamed(const std::string& name) {
  if (name == "spa") return ROOM_SPA;
  if (name == "makeup") return ROOM_MAKEUP;
  if (name == "dress") return ROOM_DRESS;
  if (name == "boy") return ROOM_DRESS_BOY;
  if (name == "photo") return ROOM_PHOTO;
  return std::nullopt;
}

bool RoomDemoApp::applicationDidFinishLaunching() {
  prepareLaunch();
  reef::FileUtils::instance().addSearchPath("res");
  Player* player = EntityMgr::instance()->createPlayer();
  player->customerId = ROLE_CUSTOMER_0;
  player->currentRoom = m_room;
  SceneManager::instance()->onStatusChanged(SCENE_GAME);
  // The launch counts as failed unless the game scene is now current.
  return SceneManager::instance()->getCurrentSceneId() == SCENE_GAME;
}
