// One tool type, from an element of "res/Config/Item.json".
#pragma once

#include <rapidjson/document.h>

#include <vector>

#include "Entity/GameTypes.h"
#include "base/Math.h"

class Item {
 public:
  explicit Item(const rapidjson::Value& object);
  virtual ~Item() = default;

  // "AniID" entry of the slot: an Ani record id, 0 for none. A slot outside
  // the list logs a failed check and gives 0.
  int getAniID(EItemAniType slot) const;
  // "SoundID" entry of the slot: -1 for none; otherwise sets `loop` to
  // entry / 100 and gives the RES_SOUND_ID entry % 100. A slot outside the
  // list logs a failed check and gives -1 (loop unchanged).
  int getSoundID(EItemSoundType slot, int& loop) const;

  int id = ITEM_TYPE_NONE;            // "ID": the tool type
  int room = ROOM_SPA;                // "scene"
  int isMultiple = 0;                 // "IsMultiple": 1 opens a sub-menu
  std::vector<int> iconResIds;        // "IconResID": the sub-menu entries offered
  int graphicsType = 0;               // "GraphicsType": 0 or 1 paints while dragged, 2+ does not
  int brushOrEraser = 0;              // "BrushOrEraser": non-zero paints, 0 erases
  reef::Rect trigger;                 // "Trigger": active spot in the tool image's units
  std::vector<int> soundIds;          // "SoundID": one per EItemSoundType, loop * 100 + sound or -1
  std::vector<int> aniIds;            // "AniID": one per EItemAniType, empty for no animation node
  reef::Vec2 configPos;               // "ConfigPos"
  int roleAniType = 0;                // "RoleAniType": heroine's expression while held
  reef::Rect moveRange;               // "MoveRange": world clamp; width <= 0 means none
  int coinUsed = 0;                   // "Coin_DNC": gold when used but not completed
  int coinCompleted = 0;              // "Coin_C": gold when completed
  int processId = HIT_PROCESS_COUNT;  // "ProcessID": EGameItemHitProcessId

  // Optional rules of a tool, each absent for most (the asset pipeline checks them).
  bool consumable = false;         // "Consumable": 1 uses up a refill; its picture stays on the bar meanwhile
  bool brushesHair = false;        // "BrushesHair": 1 plays the heroine's brushing while held
  std::vector<int> ignoresShown;   // "IgnoresShown": blemish types it passes over while shown; -1 all
  std::vector<int> ignoresHidden;  // "IgnoresHidden": the same while hidden
  bool hidesAniAfterHit = false;   // "HidesAniAfterHit": 1 hides its animation once its hit lands
  bool clearsFace = false;         // "ClearsFace": 1 sparkles on her face when its last blemish goes

  // The trigger test passes over a blemish of this type in this state.
  bool ignores(int monsterType, bool shown) const;
};
