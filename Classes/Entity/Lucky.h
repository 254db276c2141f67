// A lucky-draw prize, from an element of "res/Config/Lucky.json".
#pragma once

#include <rapidjson/document.h>

#include <string>

class Lucky {
 public:
  explicit Lucky(const rapidjson::Value& object);
  virtual ~Lucky() = default;

  int id = 0;           // "ID": prize id, listed by the "LuckyPool" of RandomData 0
  int itemSubId = 0;    // "ItemsubID": the ItemSubMenu entry won
  std::string name;     // "Name"
  int price = 0;        // "Price"
  int probability = 0;  // "probability": kept only; the draw gives every prize the same chance
};
