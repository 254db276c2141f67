// Knows the file of every configuration document and hands it out through
// the JSON reader's cache; one getter and one purge operation per file.
// Destroying the centre (process end) purges every cached document.
#pragma once

#include <rapidjson/document.h>

#include "Support/SupSingleton.h"

class ConfigDataCenter : public sup::Singleton<ConfigDataCenter> {
  friend class sup::Singleton<ConfigDataCenter>;

 public:
  static constexpr const char* kCommonDataFile = "res/Config/commonData.json";
  static constexpr const char* kItemSubMenuFile = "res/Config/ItemSubMenu.json";
  static constexpr const char* kItemFile = "res/Config/Item.json";
  static constexpr const char* kAnimationFile = "res/Config/Ani.json";
  static constexpr const char* kRoleFile = "res/Config/Role.json";
  static constexpr const char* kRandomDataFile = "res/Config/RandomData.json";
  static constexpr const char* kDialogTextDataFile = "res/Config/DialogTable.json";
  static constexpr const char* kLuckyFile = "res/Config/Lucky.json";
  static constexpr const char* kMonsterFile = "res/Config/Monster.json";
  static constexpr const char* kMessageBoxFile = "res/Config/messageBox.json";

  ~ConfigDataCenter() override;

  const rapidjson::Document& CommonData();
  const rapidjson::Document& ItemSubMenu();
  const rapidjson::Document& item();
  const rapidjson::Document& animation();
  const rapidjson::Document& role();
  const rapidjson::Document& RandomData();
  const rapidjson::Document& DialogTextData();
  const rapidjson::Document& Lucky();
  // One file serves every role.
  const rapidjson::Document& monster(int roleId);
  // The object of message ids and texts: the first element of the file's
  // root array, or a null value when the file has none.
  const rapidjson::Value& messageBox();

  int purgeCommonData();
  int purgeItemSubMenu();
  int purgeItem();
  int purgeAnimation();
  int purgeRole();
  int purgeRandomData();
  int purgeDialogTextData();
  int purgeLucky();
  int purgeMonster();
  int purgeMessageBox();

 private:
  ConfigDataCenter() = default;
};
