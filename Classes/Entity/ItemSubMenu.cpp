/*
 * Fills a sub-menu record from a JSON object, copying each configuration key into its field
 * through a RecordReader that is told the record kind.
 */
#include "Entity/ItemSubMenu.h"

#include "Entity/RecordReader.h"

ItemSubMenu::ItemSubMenu(const rapidjson::Value& object) {
  RecordReader reader(object, "ItemSubMenu");
  id = reader.getInt("ID");
  icon = reader.getText("Icon");
  image = reader.getText("Image");
  itemImage = reader.getText("ItemImage");
  missionIcon = reader.getText("MissionIcon");
  flag = reader.getInt("Flag");
  lock = reader.getInt("Lock");
  price = reader.getInt("Price");
  scale = reader.getInt("Scale");
  textureResType = reader.getInt("TextureResType");
  room = reader.getInt("Room");
  // The key is matched as spelled here, so it must stay identical to the configuration's.
  page = reader.getInt("EPorpUI");
  weight = reader.getInt("Weight");
  dialogId = reader.getInt("IsDialog");
}
