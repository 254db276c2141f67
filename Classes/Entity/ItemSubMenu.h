// One entry of a tool's sub-menu (a colour, style, outfit, backdrop or
// house), from an element of "res/Config/ItemSubMenu.json". Its id names the
// variant everywhere: owned flags, missions, prizes, houses.
#pragma once

#include <rapidjson/document.h>

#include <string>

class ItemSubMenu {
 public:
  explicit ItemSubMenu(const rapidjson::Value& object);
  virtual ~ItemSubMenu() = default;

  int id = 0;               // "ID": listed by a tool's "IconResID"
  int flag = 0;             // "Flag": slot for the dress tools 39-42
  int lock = 0;             // "Lock": 0 free, 1 rewarded video, 2 gold; houses also -1 given, 3 not available
  int price = 0;            // "Price": gold price
  int scale = 0;            // "Scale"
  std::string icon;         // "Icon": image in the sub-menu
  std::string image;        // "Image": what it puts on the heroine or scene
  std::string itemImage;    // "ItemImage": new tool image, "NA" keeps the tool's
  std::string missionIcon;  // "MissionIcon": icon of a customer's request
  int textureResType = 0;   // "TextureResType"
  int room = 0;             // "Room": EGameRoom of the entry
  int page = 0;             // "EPorpUI": tool-bar page of the entry's tool
  int weight = 0;           // "Weight": entries in a mission pool draw
  int dialogId = -1;        // "IsDialog": DialogTextData id, -1 for no dialog
};
