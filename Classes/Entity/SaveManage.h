// Typed reads and writes of the settings store by SAVE_ID (or key text);
// every write is flushed at once so that it survives a crash or a kill.
#pragma once

#include <string>

#include "Entity/SaveMapping.h"
#include "Support/SupSingleton.h"
#include "base/Ref.h"

class SaveManage : public sup::Singleton<SaveManage, reef::Ref> {
  friend class sup::Singleton<SaveManage, reef::Ref>;

 public:
  int getIntSave(SAVE_ID id, int defaultValue);
  float getFloatSave(SAVE_ID id, float defaultValue);
  bool getBoolSave(SAVE_ID id, bool defaultValue);
  void setIntSave(SAVE_ID id, int value);
  void setFloatSave(SAVE_ID id, float value);
  void setBoolSave(SAVE_ID id, bool value);

  int getIntSave(const std::string& key, int defaultValue);
  float getFloatSave(const std::string& key, float defaultValue);
  bool getBoolSave(const std::string& key, bool defaultValue);
  void setIntSave(const std::string& key, int value);
  void setFloatSave(const std::string& key, float value);
  void setBoolSave(const std::string& key, bool value);

 private:
  SaveManage() = default;
};
