// The enumerations shared by every subsystem: rooms, tool types, blemish
// types, painting-board modes, hit processes, the animation and sound slots
// of a tool, heroine roles and the per-tool use state of a room visit.
// All are signed 32-bit and travel as plain integers through the
// configuration, so they are unscoped.
#pragma once

#include <cstdint>

enum EGameRoom : int32_t {
  ROOM_SPA = 0,        // tools 0-19
  ROOM_MAKEUP = 1,     // tools 20-35 and 38
  ROOM_DRESS = 2,      // tools 36, 39, 40, 42, 37
  ROOM_PHOTO = 3,      // tools 43 and 48
  ROOM_DRESS_BOY = 4,  // tools 44-47 and 49
};

// Tool types; the player profile keeps one use state per value 0-49.
enum EGameItemType : int32_t {
  ITEM_TYPE_NONE = -1,
  ITEM_TYPE_XIFAYE = 0,
  ITEM_TYPE_TOOL_1 = 1,
  ITEM_TYPE_HUFASU = 2,
  ITEM_TYPE_TOOL_3 = 3,
  ITEM_TYPE_CHUIFENGJI = 4,
  ITEM_TYPE_HAIR = 5,
  ITEM_TYPE_XIMIANNAI = 6,
  ITEM_TYPE_TOOL_7 = 7,
  ITEM_TYPE_TOOL_8 = 8,
  ITEM_TYPE_ZHENGLIAN = 9,
  ITEM_TYPE_QUDOU_10 = 10,
  ITEM_TYPE_QUDOU_11 = 11,
  ITEM_TYPE_TOOL_12 = 12,
  ITEM_TYPE_TIEPIAN_13 = 13,
  ITEM_TYPE_TIEPIAN_14 = 14,
  ITEM_TYPE_TOOL_15 = 15,
  ITEM_TYPE_TOOL_16 = 16,
  ITEM_TYPE_TOOL_17 = 17,
  ITEM_TYPE_TOOL_18 = 18,
  ITEM_TYPE_TOOL_19 = 19,
  ITEM_TYPE_REPLACE_20 = 20,
  ITEM_TYPE_REPLACE_21 = 21,
  ITEM_TYPE_TOOL_22 = 22,
  ITEM_TYPE_TOOL_23 = 23,
  ITEM_TYPE_TOOL_24 = 24,
  ITEM_TYPE_TOOL_25 = 25,
  ITEM_TYPE_TOOL_26 = 26,
  ITEM_TYPE_TOOL_27 = 27,
  ITEM_TYPE_TOOL_28 = 28,
  ITEM_TYPE_TOOL_29 = 29,
  ITEM_TYPE_TOOL_30 = 30,
  ITEM_TYPE_TOOL_31 = 31,
  ITEM_TYPE_TOOL_32 = 32,
  ITEM_TYPE_TOOL_33 = 33,
  ITEM_TYPE_TOOL_34 = 34,
  ITEM_TYPE_REPLACE_35 = 35,
  ITEM_TYPE_REPLACE_36 = 36,
  ITEM_TYPE_REPLACE_37 = 37,
  ITEM_TYPE_REPLACE_38 = 38,
  ITEM_TYPE_REPLACE_39 = 39,
  ITEM_TYPE_REPLACE_40 = 40,
  ITEM_TYPE_REPLACE_41 = 41,
  ITEM_TYPE_REPLACE_42 = 42,
  ITEM_TYPE_TOOL_43 = 43,
  ITEM_TYPE_REPLACE_44 = 44,
  ITEM_TYPE_REPLACE_45 = 45,
  ITEM_TYPE_REPLACE_46 = 46,
  ITEM_TYPE_REPLACE_47 = 47,
  ITEM_TYPE_REPLACE_48 = 48,
  ITEM_TYPE_REPLACE_49 = 49,
};
constexpr int32_t kItemTypeCount = 50;

// Blemish types; the blemish factory refuses MONSTER_TYPE_COUNT and
// MONSTER_TYPE_NONE.
enum EGameMonsterType : int32_t {
  MONSTER_TYPE_NONE = -1,
  MONSTER_TYPE_PAOMO_0 = 0,
  MONSTER_TYPE_SHADER_1 = 1,
  MONSTER_TYPE_CHUIFENGJI_2 = 2,
  MONSTER_TYPE_GENERAL_3 = 3,
  MONSTER_TYPE_SHADER_4 = 4,
  MONSTER_TYPE_PAOMO_5 = 5,
  MONSTER_TYPE_SHUIZI_6 = 6,
  MONSTER_TYPE_SHUIDI_7 = 7,
  MONSTER_TYPE_DOUDOU_8 = 8,
  MONSTER_TYPE_GENERAL_9 = 9,
  MONSTER_TYPE_SHADER_10 = 10,
  MONSTER_TYPE_TIEPIAN_11 = 11,
  MONSTER_TYPE_GENERAL_12 = 12,
  MONSTER_TYPE_YANDAI_13 = 13,
  MONSTER_TYPE_GENERAL_14 = 14,
  MONSTER_TYPE_GENERAL_15 = 15,
  MONSTER_TYPE_GENERAL_16 = 16,
  MONSTER_TYPE_REPLACE_17 = 17,
  MONSTER_TYPE_REPLACE_18 = 18,
  MONSTER_TYPE_SHADER_19 = 19,
  MONSTER_TYPE_SHADER_20 = 20,
  MONSTER_TYPE_SHADER_21 = 21,
  MONSTER_TYPE_SHADER_22 = 22,
  MONSTER_TYPE_SHADER_23 = 23,
  MONSTER_TYPE_SHADER_24 = 24,
  MONSTER_TYPE_SHADER_25 = 25,
  MONSTER_TYPE_SHADER_26 = 26,
  MONSTER_TYPE_REPLACE_27 = 27,
  MONSTER_TYPE_REPLACE_28 = 28,
  MONSTER_TYPE_REPLACE_29 = 29,
  MONSTER_TYPE_REPLACE_30 = 30,
  MONSTER_TYPE_REPLACE_31 = 31,
  MONSTER_TYPE_REPLACE_32 = 32,
  MONSTER_TYPE_REPLACE_33 = 33,
  MONSTER_TYPE_REPLACE_34 = 34,
  MONSTER_TYPE_REPLACE_35 = 35,
  MONSTER_TYPE_REPLACE_36 = 36,
  MONSTER_TYPE_REPLACE_37 = 37,
  MONSTER_TYPE_REPLACE_38 = 38,
  MONSTER_TYPE_REPLACE_39 = 39,
  MONSTER_TYPE_COUNT = 40,
};

// The shader mode of a blemish's painting board.
enum EGraphicsBoardMode : int32_t {
  BOARD_MODE_NONE = -1,  // no painting board
  BOARD_MODE_COLOR = 0,
  BOARD_MODE_COLOR_WITH_PALETTE = 1,
  BOARD_MODE_COLOR_WITH_STENCIL = 2,
  BOARD_MODE_STENCIL = 3,
  BOARD_MODE_ERASER_WITH_PALETTE = 4,
  BOARD_MODE_OVERLAY = 5,  // a stack of boards instead of a single one
};

// What a tool's hit does to a blemish.
enum EGameItemHitProcessId : int32_t {
  HIT_PROCESS_COMPLETE = -1,
  HIT_PROCESS_COUNT = 0,
  HIT_PROCESS_SHRINK = 1,
  HIT_PROCESS_FADE = 2,
  HIT_PROCESS_DROP = 3,
  HIT_PROCESS_FLY_AWAY = 4,
  HIT_PROCESS_LATHER = 5,
  HIT_PROCESS_RINSE = 6,
  HIT_PROCESS_EYE_MASK = 7,
  HIT_PROCESS_SQUEEZE = 8,
  HIT_PROCESS_STICK = 9,
  HIT_PROCESS_BLOW = 10,
};

// Index into a tool record's "AniID" list.
enum EItemAniType : int32_t {
  ITEM_ANI_TOUCH = 0,
  ITEM_ANI_TRIGGER = 1,
  ITEM_ANI_HIT = 2,  // its layout file is the tool's animation node
  ITEM_ANI_RELEASE = 3,
};

// Index into a tool record's "SoundID" list.
enum EItemSoundType : int32_t {
  ITEM_SOUND_TOUCH = 0,
  ITEM_SOUND_TRIGGER = 1,  // painting, and applying a sub-menu choice
  ITEM_SOUND_HIT = 2,
  ITEM_SOUND_DROP = 3,  // a patch dropped without hitting
};

// A role id: the heroine's appearance, the key of RoleList.
enum EGameRole : int32_t {
  ROLE_NONE = -1,
  ROLE_CUSTOMER_0 = 0,
  ROLE_CUSTOMER_1 = 1,
  ROLE_CUSTOMER_2 = 2,
};

// A tool's use during one room visit; gold is counted from it.
enum EItemUseType : int32_t {
  ITEM_USE_NONE = 0,
  ITEM_USE_PART = 1,  // used, its work not finished
  ITEM_USE_DONE = 2,  // used until its work was finished
};

// The heroine's face while a tool is held (a tool record's "RoleAniType").
enum ERoleExpression : int32_t {
  EXPRESSION_NORMAL = 0,     // eyes open
  EXPRESSION_CLOSE_EYE = 1,  // eyes closed
};
