// What the heroine layers ask of a room's play form: its tool of a type, so
// that the blemishes they place on the heroine reach the tools that work on
// them. The play form (GameForm) derives from this; the layers find it among
// their parent's and grandparent's children and attach nothing while there
// is none.
#pragma once

class ItemBase;

class RoomTools {
 public:
  virtual ~RoomTools() = default;

  // The tool of `itemType` on the form's tool bar, or none.
  virtual ItemBase* getItemByType(int itemType) const = 0;
};
