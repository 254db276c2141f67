/*
 * Fills a blemish record from a JSON object, one configuration key per field, with lists and the
 * position going through their own reader calls.
 */
#include "Entity/Monster.h"

#include "Entity/RecordReader.h"

Monster::Monster(const rapidjson::Value& object) {
  RecordReader reader(object, "Monster");
  // MonsterList files the record under this room and the type below, so both must be set by
  // construction.
  room = reader.getInt("SceneID");
  type = reader.getInt("Type");
  itemTypes = reader.getList("ItemType");
  id = reader.getInt("ID");
  defaultPic = reader.getText("DefaultPic");
  graphicsBoardMode = reader.getInt("GraphicsBoardMode");
  brushImg = reader.getText("BrushImg");
  imageIds = reader.getList("ImageID");
  pos = reader.getPoint("Pos");
  visible = reader.getInt("Visible");
  doneNum = reader.getInt("DoneNum");
  flag = reader.getInt("Flag");
  rotation = reader.getInt("Rotation");
  scale = reader.getInt("Scale");
  aniId = reader.getInt("AniID");
  addType = reader.getInt("AddType");
  zorder = reader.getInt("Zorder");
  processIds = reader.getList("ProcessId");
}
