/*
 * Ties each getter to a file name and passes it to the shared JsonReader, so no document is held
 * here. A getter and its purge use the same constant and therefore reach the same file. The
 * message box getter goes one step further and unwraps the first element of the root array.
 */
#include "Entity/ConfigDataCenter.h"

#include "Entity/JsonReader.h"
#include "base/Log.h"

namespace {

const rapidjson::Document& openFile(const char* fileName) { return JsonReader::instance()->open(fileName); }
int purgeFile(const char* fileName) { return JsonReader::instance()->purge(fileName); }

}  // namespace

ConfigDataCenter::~ConfigDataCenter() {
  // The reader is a singleton of its own and may be gone already at process end, so its existence
  // is checked first.
  if (JsonReader::hasInstance()) JsonReader::instance()->purgeAll();
}

const rapidjson::Document& ConfigDataCenter::CommonData() { return openFile(kCommonDataFile); }
const rapidjson::Document& ConfigDataCenter::ItemSubMenu() { return openFile(kItemSubMenuFile); }
const rapidjson::Document& ConfigDataCenter::item() { return openFile(kItemFile); }
const rapidjson::Document& ConfigDataCenter::animation() { return openFile(kAnimationFile); }
const rapidjson::Document& ConfigDataCenter::role() { return openFile(kRoleFile); }
const rapidjson::Document& ConfigDataCenter::RandomData() { return openFile(kRandomDataFile); }
const rapidjson::Document& ConfigDataCenter::DialogTextData() { return openFile(kDialogTextDataFile); }
const rapidjson::Document& ConfigDataCenter::Lucky() { return openFile(kLuckyFile); }
// The role id is ignored, which is why purgeMonster takes none.
const rapidjson::Document& ConfigDataCenter::monster(int) { return openFile(kMonsterFile); }

const rapidjson::Value& ConfigDataCenter::messageBox() {
  // Static, so the reference returned for a file without messages stays valid after the call.
  static const rapidjson::Value none;
  const rapidjson::Document& document = openFile(kMessageBoxFile);
  if (document.IsArray() && !document.Empty()) return document[0];
  // A null document gives the null value without a log here; an empty array or a root of another
  // type is reported.
  if (!document.IsNull())
    REEF_LOG_ERROR("config file %s: the root is not an array of one object", kMessageBoxFile);
  return none;
}

// A purge ends the use of references taken from the matching getter; call the getter again
// afterwards.
int ConfigDataCenter::purgeCommonData() { return purgeFile(kCommonDataFile); }
int ConfigDataCenter::purgeItemSubMenu() { return purgeFile(kItemSubMenuFile); }
int ConfigDataCenter::purgeItem() { return purgeFile(kItemFile); }
int ConfigDataCenter::purgeAnimation() { return purgeFile(kAnimationFile); }
int ConfigDataCenter::purgeRole() { return purgeFile(kRoleFile); }
int ConfigDataCenter::purgeRandomData() { return purgeFile(kRandomDataFile); }
int ConfigDataCenter::purgeDialogTextData() { return purgeFile(kDialogTextDataFile); }
int ConfigDataCenter::purgeLucky() { return purgeFile(kLuckyFile); }
int ConfigDataCenter::purgeMonster() { return purgeFile(kMonsterFile); }
int ConfigDataCenter::purgeMessageBox() { return purgeFile(kMessageBoxFile); }
