// A tool (item): what the player drags from a room's tool bar onto the
// heroine. It follows the finger within its record's "MoveRange", finds the
// blemish under its "Trigger" spot, plays its touch, hit and release
// animations and sounds, paints on painting blemishes while dragged, keeps
// its use state in the player profile (none -> part -> done) and glides home
// when released. The kinds of ItemFactory refine the trigger, the release
// and the sub-menu choice.
//
// A tool draws nothing itself: it drives two image widgets of the room's
// layout, the tool image ("Image_<n>") and its base ("Image_di_<n>", may be
// none), plus an animation node built from the tool's hit layout and placed
// beside the tool image. The room's play form forwards the touch phases of
// the tool image:
//
//   toolImage->addTouchEventListener([tool](reef::Ref*, Widget::TouchEventType type) {
//     if (type == Widget::TouchEventType::Began) tool->TouchBegin();
//     else if (type == Widget::TouchEventType::Moved) tool->TouchMove();
//     else tool->TouchEnd();  // Ended and Cancelled
//   });
//
// and the tool reads the touch positions from the tool image. See
// docs/game/tools.md for the whole road of a touch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "Entity/Item.h"
#include "GUI/BaseControl.h"
#include "base/Math.h"
#include "base/Ref.h"
#include "ui/ActionTimeline.h"
#include "ui/ImageView.h"

namespace reef {
class FiniteTimeAction;
}

class Ani;
class MonsterBase;
class PersonToolHooks;
class PersonboyToolHooks;

class ItemBase : public BaseControl {
 public:
  // Tool states (m_nState).
  static constexpr int32_t kStateIdle = 0;
  static constexpr int32_t kStateDragged = 1;
  static constexpr int32_t kStateHitting = 2;
  static constexpr int32_t kStateHitApplied = 3;
  // The tags of the actions the tool runs on its image and animation node:
  // the glide home, and everything else.
  static constexpr int kGlideActionTag = 20000;
  static constexpr int kItemActionTag = 20001;
  // Seconds of the glide home.
  static constexpr float kTurnPosDuration = 0.5f;

  ~ItemBase() override;

  bool init() override;
  virtual void TouchBegin();
  virtual void TouchMove();
  virtual void TouchEnd();
  virtual void onItemTouch();
  virtual void onItemHit();
  virtual void onItemRelease();
  // A trigger over a blemish; the result says whether the tool keeps
  // following the finger. The base starts no hit.
  virtual bool onTriggerMonster() { return true; }
  virtual void removeHitMonster(MonsterBase* monster);
  virtual void ItemShowImg();
  virtual void ItemShowAni();
  virtual void RefreshItemAndMonsterImage(int subMenuId);
  // Glides the tool image (and the animation node) to target; `callback`
  // (may be none) runs after the tool image's move.
  virtual void TurnPos(reef::Vec2 target, reef::FiniteTimeAction* callback);
  // End of the hit animation: the current blemish is hit.
  virtual void AnimationMovementEventListener();
  virtual void initMonsterImage(bool flag) {}

  void addMonsterWidget(MonsterBase* monster);
  // Drops a blemish from the list (it was removed or destroyed).
  void forgetMonster(MonsterBase* monster);
  // Raises or lowers the tool image and its animation node.
  void setOrder(int delta);

  void playItemSound(EItemSoundType slot);
  void stopItemSound();

  EGameItemType getType() const { return m_eType; }
  const Item* getItem() const { return m_pItem; }
  reef::ui::ImageView* getItemImage() const { return m_pItemImage.get(); }
  reef::ui::ImageView* getBaseImage() const { return m_pBaseImage.get(); }
  reef::Node* getAniNode() const { return m_pAniNode.get(); }
  reef::ui::ActionTimeline* getTimeline() const { return m_pTimeline.get(); }
  reef::ui::Widget* getIconCopy() const { return m_pIconCopy.get(); }
  const std::vector<MonsterBase*>& getMonsters() const { return m_monsters; }
  MonsterBase* getCurrMonster() const { return m_pCurrMonster; }
  int32_t getState() const { return m_nState; }
  bool isReleased() const { return m_bReleased; }
  reef::Vec2 getHomePos() const { return m_homePos; }

  // The tool's use state in the player profile (none without a profile).
  EItemUseType getItemUse() const;
  void setItemUse(EItemUseType use) const;
  // Use state none becomes part.
  void markUsed() const;

  // The heroine and boy layers, when they are registered and offer the hooks.
  static PersonToolHooks* personHooks();
  static PersonboyToolHooks* personboyHooks();

  const char* typeName() const override { return "ItemBase"; }

 protected:
  ItemBase(EGameItemType type, reef::ui::ImageView* toolImage, reef::ui::ImageView* baseImage);

  // The kinds' init: the end call of the hit animation.
  void registerHitAnimationEnd();
  // onItemRelease, released, glide home then ItemShowImg, state idle.
  void returnHome();
  // The touch positions the tool image recorded.
  reef::Vec2 touchBeganPosition() const;
  reef::Vec2 touchMovePosition() const;

  void TouchDrawBegin();
  void TouchDrawMove();
  void TouchDrawEnd();
  bool paintsWhileDragged() const;
  // Where a touch position paints: the trigger spot's centre.
  reef::Vec2 drawPoint(reef::Vec2 touch) const;
  reef::Vec2 CheckItemMoveRange(reef::Vec2 position) const;
  bool CheckTrigger();
  // Every attached blemish satisfies the goal (an empty list counts as all).
  template <typename Goal>
  bool allMonsters(Goal goal) const {
    for (MonsterBase* monster : m_monsters) {
      if (!goal(monster)) return false;
    }
    return true;
  }
  // The Ani record of a slot when the slot names one and there is a
  // timeline to play it on; none otherwise.
  const Ani* slotAnimation(EItemAniType slot) const;
  // Runs an action tagged kItemActionTag on a node (none is skipped).
  static void runItemAction(reef::Node* node, reef::FiniteTimeAction* action);
  static void stopTaggedActions(reef::Node* node, int tag);

  reef::Vec2 m_homePos;
  reef::Vec2 m_dragStartPos;
  reef::RefPtr<reef::ui::ActionTimeline> m_pTimeline;
  reef::RefPtr<reef::Node> m_pAniNode;
  // Not owned by the tool; retained so that nothing it started outlives it.
  reef::RefPtr<reef::ui::ImageView> m_pItemImage;
  reef::RefPtr<reef::ui::ImageView> m_pBaseImage;
  EGameItemType m_eType;
  const Item* m_pItem = nullptr;
  std::vector<MonsterBase*> m_monsters;
  MonsterBase* m_pCurrMonster = nullptr;
  int32_t m_nState = kStateIdle;
  bool m_bReleased = false;
  reef::RefPtr<reef::ui::Widget> m_pIconCopy;
  bool m_bSoundRecentlyPlayed = false;

 private:
  std::string m_hitAnimationName;
};
