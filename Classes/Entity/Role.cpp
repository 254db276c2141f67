/*
 * Fills a role from one JSON object, one member after another. The reader is local to the
 * constructor, so its collected problems are logged as the constructor ends, and the role exists
 * even then.
 */
#include "Entity/Role.h"

#include "Entity/RecordReader.h"

Role::Role(const rapidjson::Value& object) {
  RecordReader reader(object, "Role");
  id = reader.getInt("ID");
  // An absent "Lock" reads 0, which leaves the role unlocked.
  locked = reader.getInt("Lock") != 0;
  bodyUp = reader.getText("Body_up");
  bodyDown = reader.getText("Body_down");
  eyeWhite = reader.getText("Yanbai");
  eyeball = reader.getText("Eyeball");
  spaHair = reader.getText("Spa_Toufa");
  hair = reader.getText("Toufa");
  closeEye = reader.getText("CloseEye");
  eyeWhiteLeftPos = reader.getPoint("YanbaiLeftPos");
  eyeWhiteRightPos = reader.getPoint("YanbaiRightPos");
  eyeballLeftPos = reader.getPoint("EyeBallLeftPos");
  eyeballRightPos = reader.getPoint("EyeBallRightPos");
  closeEyeLeftPos = reader.getPoint("CloseEyeLeftPos");
  closeEyeRightPos = reader.getPoint("CloseEyeRightPos");
  bodyDownTail = reader.getText("Body_down_yuwei");
}
