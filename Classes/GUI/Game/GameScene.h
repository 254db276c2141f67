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
#include "base/Math.h"
#include "scene/Scene.h"

namespace reef {
class NodeGrid;
}

class BgForm;
class GameForm;
class LiZiForm;
class MenuControl;

// Where the characters stand, in the 640 x 960 design space.
inline const reef::Vec2 SUP_ROLE_VECSPAPOS(330, 200);
constexpr float SUP_ROLE_SCALE_SPA = 1.1f;
inline const reef::Vec2 SUP_ROLE_VECDRESSPOSFAR(320, 670);
constexpr float SUP_ROLE_SCALE_DRESSFAR = 0.25f;
inline const reef::Vec2 SUP_ROLE_VECDRESSPOSNEAR(320, 350);
constexpr float SUP_ROLE_SCALE_DRESSNEAR = 0.7f;
inline const reef::Vec2 SUP_ROLE_CAMER_VECDRESSPOSFAR(200, 670);
constexpr float SUP_ROLE_CAMER_SCALE_DRESSFAR = 0.25f;
inline const reef::Vec2 SUP_ROLE_BOY_VECDRESSPOSFAR(370, 670);
constexpr float SUP_ROLE_BOY_SCALE_DRESSFAR = 0.25f;
inline const reef::Vec2 SUP_ROLE_BOY_DRESSWAI(320, 670);

class GameScene : public reef::Scene, public MenuBarRoom {
 public:
  // Tags of the scene's children.
  static constexpr int kSpaFormTag = 20000;
  static constexpr int kMakeupFormTag = 20001;
  static constexpr int kDressFormTag = 20002;
  static constexpr int kCameraFormTag = 20003;
  static constexpr int kDressBoyFormTag = 20004;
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
  void startRipple();
  // The room's play form through its UIFactory show operation, tagged and
  // added to the grid node; none (logged once per room) until it exists.
  GameForm* createGameForm(EGameRoom room);
  void removeGameForm();
  void replaceBackground(EGameRoom room);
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
