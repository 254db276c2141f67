// One animation, from an element of "res/Config/Ani.json": the layout file
// that holds an animation node and the timeline animation to play on it.
#pragma once

#include <rapidjson/document.h>

#include <string>

class Ani {
 public:
  explicit Ani(const rapidjson::Value& object);
  virtual ~Ani() = default;

  int id = 0;            // "ID": animation id, named by the "AniID" of tools and blemishes
  int spine = 0;         // "Spine"
  std::string filePath;  // "FilePath": layout file (.csb) with the node and its timeline
  std::string fileName;  // "FileName": skeleton atlas, where there is one
  std::string aniName;   // "AniName": timeline animation to play
};
