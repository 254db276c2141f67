/*
 * Fills one common number record from a JSON object, key by key.
 */
#include "Entity/CommonData.h"

#include "Entity/RecordReader.h"

CommonData::CommonData(const rapidjson::Value& object) {
  RecordReader reader(object, "CommonData");
  id = reader.getInt("ID");
  defaultValue = reader.getInt("DefaultValue");
  price = reader.getInt("Price");
}
