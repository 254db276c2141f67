// Owns the one player profile of the process.
#pragma once

#include "Support/SupSingleton.h"
#include "base/Ref.h"

class Player;

class EntityMgr : public sup::Singleton<EntityMgr, reef::Ref> {
  friend class sup::Singleton<EntityMgr, reef::Ref>;

 public:
  ~EntityMgr() override;

  // Creates and initialises the profile on the first call (the logo form's
  // start-up); later calls return the same one.
  Player* createPlayer();
  // The profile, or none before createPlayer.
  Player* getPlayer() const { return player_; }

 private:
  EntityMgr() = default;

  Player* player_ = nullptr;
};

// The player profile, or none before the logo form creates it.
Player* player();
