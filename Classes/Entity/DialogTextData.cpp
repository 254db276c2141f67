/*
 * Fills one dialog record, its id and two texts, from JSON.
 */
#include "Entity/DialogTextData.h"

#include "Entity/RecordReader.h"

DialogTextData::DialogTextData(const rapidjson::Value& object) {
  RecordReader reader(object, "DialogTextData");
  id = reader.getInt("ID");
  dialog1 = reader.getText("Dialog1");
  dialog2 = reader.getText("Dialog2");
}
