/*
 * Fills a customer's mission pools from a JSON object, reading each pool as a list of ids.
 */
#include "Entity/RandomData.h"

#include "Entity/RecordReader.h"

RandomData::RandomData(const rapidjson::Value& object) {
  RecordReader reader(object, "RandomData");
  id = reader.getInt("ID");
  spaPool = reader.getList("SpaPool");
  makeupPool = reader.getList("MakeupPool");
  dressPool = reader.getList("DressPool");
  luckyPool = reader.getList("LuckyPool");
}
