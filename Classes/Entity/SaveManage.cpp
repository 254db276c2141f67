/*
 * Each typed accessor comes in two forms: the SAVE_ID form turns the id into key text through
 * SaveMapping and forwards to the string form, which does the work. There hasKey refuses an empty
 * key, so a read returns the caller's default and a write changes nothing, both after an error
 * line.
 */
#include "Entity/SaveManage.h"

#include "base/Log.h"
#include "base/SettingsStore.h"

namespace {

reef::SettingsStore& store() { return reef::SettingsStore::instance(); }

// An id without a key is refused rather than stored under an empty key.
bool hasKey(const std::string& key, const char* operation) {
  if (!key.empty()) return true;
  // Just the key text reaches this point, so the line can name the operation but not the id.
  REEF_LOG_ERROR("SaveManage::%s: no setting key for this id", operation);
  return false;
}

}  // namespace

// The mapped key converts to std::string and so selects the other overload. SAVE_ID_NONE maps to
// an empty key, and the caller gets defaultValue back.
int SaveManage::getIntSave(SAVE_ID id, int defaultValue) {
  return getIntSave(SaveMapping::getSaveKey(id), defaultValue);
}
float SaveManage::getFloatSave(SAVE_ID id, float defaultValue) {
  return getFloatSave(SaveMapping::getSaveKey(id), defaultValue);
}
bool SaveManage::getBoolSave(SAVE_ID id, bool defaultValue) {
  return getBoolSave(SaveMapping::getSaveKey(id), defaultValue);
}
void SaveManage::setIntSave(SAVE_ID id, int value) { setIntSave(SaveMapping::getSaveKey(id), value); }
void SaveManage::setFloatSave(SAVE_ID id, float value) { setFloatSave(SaveMapping::getSaveKey(id), value); }
void SaveManage::setBoolSave(SAVE_ID id, bool value) { setBoolSave(SaveMapping::getSaveKey(id), value); }

int SaveManage::getIntSave(const std::string& key, int defaultValue) {
  return hasKey(key, "getIntSave") ? store().getInteger(key, defaultValue) : defaultValue;
}
float SaveManage::getFloatSave(const std::string& key, float defaultValue) {
  return hasKey(key, "getFloatSave") ? store().getFloat(key, defaultValue) : defaultValue;
}
bool SaveManage::getBoolSave(const std::string& key, bool defaultValue) {
  return hasKey(key, "getBoolSave") ? store().getBool(key, defaultValue) : defaultValue;
}

// The key check precedes both store calls, so a refused key causes no flush either.
void SaveManage::setIntSave(const std::string& key, int value) {
  if (!hasKey(key, "setIntSave")) return;
  store().setInteger(key, value);
  store().flush();
}
void SaveManage::setFloatSave(const std::string& key, float value) {
  if (!hasKey(key, "setFloatSave")) return;
  store().setFloat(key, value);
  store().flush();
}
void SaveManage::setBoolSave(const std::string& key, bool value) {
  if (!hasKey(key, "setBoolSave")) return;
  store().setBool(key, value);
  store().flush();
}
