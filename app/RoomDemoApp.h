// The developer's way into a room (`lagoona --demo room spa|makeup|dress|boy|photo`):
// the real game, started in that room's scene instead of the logo, with the
// profile of the data folder and the first customer. Nothing in the game
// leads here; a child starts at the logo.
#pragma once

#include <optional>
#include <string>

#include "Entity/GameTypes.h"
#include "GameApp.h"

class RoomDemoApp : public GameApp {
 public:
  // The room of a demo name; none for an unknown name.
  static std::optional<EGameRoom> roomNamed(const std::string& name);

  explicit RoomDemoApp(EGameRoom room) : m_room(room) {}
  bool applicationDidFinishLaunching() override;

 private:
  EGameRoom m_room;
};
