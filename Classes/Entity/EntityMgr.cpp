/*
 * Creates the player profile on first demand and releases it at destruction; the free accessor
 * creates nothing.
 */
#include "Entity/EntityMgr.h"

#include "Entity/Player.h"

EntityMgr::~EntityMgr() {
  if (player_) player_->release();
}

Player* EntityMgr::createPlayer() {
  if (!player_) {
    player_ = new Player();
    player_->init();
  }
  return player_;
}

Player* player() { return EntityMgr::hasInstance() ? EntityMgr::instance()->getPlayer() : nullptr; }
