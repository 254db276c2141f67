// The mission pools of one customer, from an element of
// "res/Config/RandomData.json"; record 0 also holds the lucky-draw pool.
#pragma once

#include <rapidjson/document.h>

#include <vector>

class RandomData {
 public:
  explicit RandomData(const rapidjson::Value& object);
  virtual ~RandomData() = default;

  int id = 0;                   // "ID": customer 0-2
  std::vector<int> spaPool;     // "SpaPool": ItemSubMenu ids the customer may ask for in the spa room
  std::vector<int> makeupPool;  // "MakeupPool": the same for the makeup room
  std::vector<int> dressPool;   // "DressPool": the same for the dress room
  std::vector<int> luckyPool;   // "LuckyPool": Lucky ids of the lucky draw (record 0)
};
