// A common number, from an element of "res/Config/commonData.json":
// id 1 gold, 2 shampoo, 3 face wash, 4 conditioner.
#pragma once

#include <rapidjson/document.h>

class CommonData {
 public:
  explicit CommonData(const rapidjson::Value& object);
  virtual ~CommonData() = default;

  int id = 0;            // "ID"
  int defaultValue = 0;  // "DefaultValue": starting gold (1) or starting stock of a consumable (2-4)
  int price = 0;         // "Price": gold price of one refill unit of a consumable
};
