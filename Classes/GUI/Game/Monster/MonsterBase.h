// A blemish (monster): a small widget on the heroine that tools work on —
// foam, a pimple, a water stain, an eye bag, a patch spot, a make-up area, a
// piece of clothing. One is built for each Monster record of the room by
// MonsterFactory; the heroine layer places it and registers it with the
// tools of its record's "ItemType" (ItemBase::addMonsterWidget).
//
// A tool's hit starts a process on it (onHitStart). When it is finished it
// asks the tool of the latest hit to remove it (ItemBase::removeHitMonster),
// which also deletes its record so that it does not come back while the room
// scene lives. The kinds override the hit processes; the base carries the
// general ones (count, shrink, fade, drop, fly away).
//
// Tools and blemishes know each other through plain pointers; each side
// unlinks itself from the other when it is destroyed, so a blemish listed by
// several tools, or a tool whose room form goes away, leaves nothing dangling.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "Entity/Monster.h"
#include "GUI/BaseControl.h"
#include "base/Math.h"

namespace reef {
class Action;
class FiniteTimeAction;
namespace ui {
class ImageView;
}
}  // namespace reef

class ItemBase;
class ItemSubMenu;

class MonsterBase : public BaseControl {
 public:
  // Failed checks of the blemish widgets name this source path.
  static constexpr const char* kSourcePath = "Classes/GUI/Game/Monster/MonsterWidget";
  // The tag of a running hit animation on the image.
  static constexpr int kHitActionTag = 10000;

  ~MonsterBase() override;

  bool init() override;
  virtual void onHitStart(ItemBase* tool, EGameItemHitProcessId process);
  // One stroke step to the world point; true when something was drawn.
  virtual bool DrawBoard(reef::Vec2 point) { return false; }
  virtual void SetBrushOrEraser(bool brush) {}
  virtual void ChangeGraphicsBoard(int subMenuId, bool flag) {}
  virtual void ChangeMonsterImage(int subMenuId) {}
  // Finished when the remaining hits reach 0: hidden, then removed by the tool.
  virtual void onHitComplete();
  // Hidden; the tool is completed 0.5 s later and released at once.
  virtual void onComplete();
  // Back to the starting look (the spa room's tool reset).
  virtual void initMonsterStatus() {}
  // The coverage test of a painting blemish.
  virtual bool getCurrMonsterGraphicsNotZeroPixel() { return false; }
  // The erasing counterpart: paint was put on and has been rubbed off again.
  virtual bool isRubbedClean() { return false; }
  virtual void RefreshMonster(bool show) {}

  // The kind's "shown" flag: currently shown or active.
  bool getMonsterVisual() const { return m_bShown; }

  const Monster* getMonster() const { return m_pMonster; }
  EGameMonsterType getMonsterType() const;
  reef::ui::ImageView* getImage() const { return m_pImage; }
  ItemBase* getItem() const { return m_pItem; }
  int32_t getRemainingHits() const { return m_nRemainingHits; }
  int32_t getProgress() const { return m_nProgress; }
  // Whether the record asks for a painting board ("GraphicsBoardMode" not -1).
  bool hasPaintingBoard() const;

  // Painting state set by the tool around a stroke.
  void setDrawing(bool drawing) { m_bDrawing = drawing; }
  bool isDrawing() const { return m_bDrawing; }
  void setLastDrawPoint(reef::Vec2 point) { m_lastDrawPoint = point; }
  reef::Vec2 getLastDrawPoint() const { return m_lastDrawPoint; }

  // Links with the tools that list this blemish (ItemBase keeps them).
  void attachItem(ItemBase* tool);
  void detachItem(ItemBase* tool);
  const std::vector<ItemBase*>& getAttachedItems() const { return m_attachedItems; }

  const char* typeName() const override { return "MonsterBase"; }

 protected:
  explicit MonsterBase(const Monster* record);

  // Records the tool of a hit; false when there is no image or no tool,
  // i.e. when the hit goes no further.
  bool acceptHit(ItemBase* tool);
  // A hit animation (tag 10000) is running on the image.
  bool isHitAnimationRunning() const;
  // The guard of the animated hit processes: a running hit animation, or
  // none left to take once one has run.
  bool isAnimatedHitIgnored(int32_t remainingBefore) const;
  // Runs `animation` then `then` (may be none) on the image as one sequence
  // tagged 10000.
  void runHitAnimation(reef::FiniteTimeAction* animation, reef::FiniteTimeAction* then);
  // Calls `call` on the next action step of the widget.
  void runOnNextStep(std::function<void()> call);
  // Image back at (0, 0), hidden, opacity 255; shown = false unless kept.
  void resetImage(bool keepShown = false);
  // Scale 0 -> 1.2 -> 1.0, 0.5 s each.
  static reef::FiniteTimeAction* popUpAction();
  // A fade out over 2 s while moving 20 down.
  static reef::FiniteTimeAction* slideAwayAction();
  // Opacity (remaining / DoneNum) x 255, never below 0.
  uint8_t opacityForHits(int32_t remaining) const;
  void mirrorImage();
  // The sub-menu entry of an id, or none.
  static const ItemSubMenu* subMenuEntry(int subMenuId);

  reef::Vec2 m_lastDrawPoint;
  std::string m_coverageImageName;
  bool m_bDrawing = false;
  bool m_bBrushMode = false;
  ItemBase* m_pItem = nullptr;
  reef::ui::ImageView* m_pImage = nullptr;
  const Monster* m_pMonster = nullptr;
  int32_t m_nRemainingHits = 0;
  int32_t m_nProgress = 0;
  bool m_bShown = false;

 private:
  std::vector<ItemBase*> m_attachedItems;
  // A hit animation has been started (it may have finished since).
  bool m_bHitAnimated = false;
  bool m_bRemovalPending = false;
};
