/*
 * Fills one animation record from a JSON object, reading each field by its key.
 */
#include "Entity/Ani.h"

#include "Entity/RecordReader.h"

Ani::Ani(const rapidjson::Value& object) {
  RecordReader reader(object, "Ani");
  id = reader.getInt("ID");
  spine = reader.getInt("Spine");
  filePath = reader.getText("FilePath");
  fileName = reader.getText("FileName");
  aniName = reader.getText("AniName");
}
