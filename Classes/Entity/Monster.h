// One blemish placed on the heroine in one room, from an element of
// "res/Config/Monster.json".
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "Entity/GameTypes.h"
#include "base/Math.h"

class Monster {
 public:
  explicit Monster(const rapidjson::Value& object);
  virtual ~Monster() = default;

  int room = ROOM_SPA;                      // "SceneID": EGameRoom
  int type = MONSTER_TYPE_NONE;             // "Type": EGameMonsterType, picks the widget class
  std::vector<int> itemTypes;               // "ItemType": the tools that act on it
  int id = 0;                               // "ID": identifies it within its room and type
  std::string defaultPic;                   // "DefaultPic": its image, "NA" for none
  int graphicsBoardMode = BOARD_MODE_NONE;  // "GraphicsBoardMode": EGraphicsBoardMode
  std::string brushImg;                     // "BrushImg": painting brush, "NA" or empty for none
  std::vector<int> imageIds;                // "ImageID"
  reef::Vec2 pos;                           // "Pos": position in the heroine layer
  int visible = 0;                          // "Visible": non-zero starts visible
  int doneNum = 0;                          // "DoneNum": hits needed
  int flag = 0;                             // "Flag": kind-specific (mirroring, dress slot)
  int scale = 10;                           // "Scale": in tenths
  int rotation = 0;                         // "Rotation": degrees
  int aniId = 0;                            // "AniID": Ani record of its skeletal animation
  int addType = 0;                          // "AddType": 0 first blemish layer, else the second
  int zorder = 0;                           // "Zorder"
  std::vector<int> processIds;              // "ProcessId"
};
