// The room scene (scene id 4): from back to front the room's background
// (BgForm), the heroine (PersonLayer), the boy (PersonboyLayer) where he
// plays, the room's play form with its menu bar, and the prop layer
// (LiZiForm). The background, the characters and the play form sit in one
// grid node, so that entering a room ripples them all like water for half a
// second. Rooms switch in place: the play form and background are replaced,
// the heroine moves and stays.
//
// A room form that does not exist yet (its show operation gives none) leaves
// the background, the heroine and a menu bar of the scene's own.
#pragma once

#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "GUI/FormTable.h"
#include "GUI/Game/MenuBarRoom.h"
// Complete, so that the characters pass wherever a Form* is wanted.
#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"
#include "GUI/Game/RoomTable.h"
#include "base/Math.h"
#include "scene/Scene.h"

namespace reef {
class NodeGrid;
}

class BgForm;
class GameForm;
class LiZiForm;
class MenuControl;

class GameScene : public reef::Scene, public MenuBarRoom {
 public:
  // Tags of the scene's children.
  // The play forms take theirs from the room table.
  static constexpr int kBoyLayerTag = 20005;
  static constexpr int kLiZiFormTag = 20006;
  // Drawing orders (FormTable.cpp) inside the grid node; the LiZi form and
  // the photo form sit in the scene itself.
  static constexpr int kGridOrder = 0;
  static inline const int kBackgroundOrder = formOrder(WINDOW_BACKGROUND);
  static inline const int kBoyLayerOrder = formOrder(WINDOW_PERSON_BOY);
  static inline const int kPersonOrder = formOrder(WINDOW_PERSON);
  static inline const int kGameFormOrder = formOrder(WINDOW_SPA);
  static inline const int kLiZiOrder = formOrder(WINDOW_LIZI);
  static inline const int kPhotoFormOrder = formOrder(WINDOW_PHOTO);
  // Props the photo room adds (tags = their sub-menu ids) hidden in the boy's room.
  static constexpr int kFirstPropTag = 201;
  static constexpr int kLastPropTag = 204;
  // The entering ripple, cut off after kRippleCut seconds.
  static constexpr float kRippleDuration = 1.0f;
  static constexpr float kRippleCut = 0.5f;
  static constexpr int kRippleGrid = 50;
  static constexpr float kRippleRadius = 800;
  static constexpr int kRippleWaves = 3;
  static constexpr float kRippleAmplitude = 30;

  static GameScene* create();
  // The pictures the room scene shows first in `room` (its background, the
  // heroine, the room's form and the menu bar), for preloading while the
  // loading screen is shown.
  static std::vector<std::string> pictureFiles(EGameRoom room);
  // Drops the room's blemish list and the textures nothing holds any more.
  ~GameScene() override;
  // Builds the scene for the player's current room.
  bool init() override;

  void ExChangeAndBgAndGameForm(EGameRoom room) override;
  // Ends the ripple.
  void AfterWaveActionToDo();
  // Decodes the hub's pictures on the side while the result panel counts,
  // so that its house button opens the hub without a stall.
  static void preloadTheHub();
  // Restarts the current room in place, from its first page.
  void resetGame();
  void setToDressBtnVisible();
  void setToMakeupBtnVisible();

  GameForm* getGameForm() const override { return m_pGameForm; }
  BgForm* getBgForm() const override { return m_pBgForm; }
  PersonLayer* getPersonLayer() const override { return m_pPersonLayer; }
  PersonboyLayer* getPersonBoyLayer() const { return m_pPersonBoyLayer; }
  LiZiForm* getLiZiForm() const { return m_pLiZiForm; }
  reef::NodeGrid* getGridNode() const { return m_pGridNode; }
  // The play form's menu bar, or the scene's own while no room form exists.
  MenuControl* getMenuControl() const;
  EGameRoom getRoom() const { return m_eRoom; }
  // The backdrop chosen in the photo room (its sub-menu id, 0 before any
  // choice). It lives as long as the scene, so that the photo room shows it
  // again after the boy's room, whose switch rebuilds the background.
  void setPhotoBackdrop(int subMenuId) { m_photoBackdrop = subMenuId; }
  const char* typeName() const override { return "GameScene"; }

 private:
  GameScene() = default;

  void buildRoom();
  // The characters take their places for `row`, walking there when the room
  // switches in place.
  void frameCharacters(const RoomEntry& row, bool walk);
  void refreshPageDots(const RoomEntry& row);
  void startRipple();
  // The room's play form through its show operation, tagged and added to
  // the grid node; none when it cannot be built (it has logged why).
  GameForm* createGameForm(const RoomEntry& row);
  void removeGameForm();
  void replaceBackground(EGameRoom room);
  // After the switch delay the menu bar shows the way to the sibling room.
  void showSwitchButtonLater(RoomSwitchButton button);
  void ensureLiZiForm();
  // The heroine layer answers the back key; where she is hidden (the boy's
  // dress room) or could not be built, the background does.
  void keepBackKeyAnswered();
  void ensureBoyLayer();
  void setPropsVisible(bool visible);
  // Design positions; a walk takes 0.3 s.
  void placeHeroine(reef::Vec2 designPos, float scale, bool walk);
  void placeBoy(reef::Vec2 designPos, float scale, bool walk);
  // Her bobbing and blinking, and the sea creatures around her.
  void setHeroineIdle(bool on);
  void setCreatures(bool on);
  // A menu bar of the scene's own while the room has no play form.
  void ensureFallbackMenu();
  // The photo room's new background shows the chosen backdrop.
  void restorePhotoBackdrop();

  PersonLayer* m_pPersonLayer = nullptr;
  PersonboyLayer* m_pPersonBoyLayer = nullptr;
  GameForm* m_pGameForm = nullptr;
  BgForm* m_pBgForm = nullptr;
  LiZiForm* m_pLiZiForm = nullptr;
  reef::NodeGrid* m_pGridNode = nullptr;
  MenuControl* m_pFallbackMenu = nullptr;
  EGameRoom m_eRoom = ROOM_SPA;
  int m_photoBackdrop = 0;
};
