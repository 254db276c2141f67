// The room scene as its menu bar sees it: the forms a photo and the page
// buttons need, and the switch to another room in place. GameScene is the
// one; the menu bar reaches it through this, so that neither includes the
// other.
#pragma once

#include "Entity/GameTypes.h"

class BgForm;
class GameForm;
class PersonLayer;

class MenuBarRoom {
 public:
  virtual GameForm* getGameForm() const = 0;
  virtual BgForm* getBgForm() const = 0;
  virtual PersonLayer* getPersonLayer() const = 0;
  virtual void ExChangeAndBgAndGameForm(EGameRoom room) = 0;

 protected:
  ~MenuBarRoom() = default;
};
