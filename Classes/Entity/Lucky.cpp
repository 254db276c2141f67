/*
 * Fills a prize record from a JSON object, reading each field by its configuration key.
 */
#include "Entity/Lucky.h"

#include "Entity/RecordReader.h"

Lucky::Lucky(const rapidjson::Value& object) {
  RecordReader reader(object, "Lucky");
  id = reader.getInt("ID");
  itemSubId = reader.getInt("ItemsubID");
  name = reader.getText("Name");
  price = reader.getInt("Price");
  probability = reader.getInt("probability");
}
