// A heroine role (one customer's appearance: body, hair and eye images and
// where the eye parts sit), from an element of "res/Config/Role.json".
#pragma once

#include <rapidjson/document.h>

#include <string>

#include "base/Math.h"

class Role {
 public:
  explicit Role(const rapidjson::Value& object);
  virtual ~Role() = default;

  int id = 0;                   // "ID": EGameRole
  bool locked = false;          // "Lock": any non-zero value locks
  std::string bodyUp;           // "Body_up"
  std::string bodyDown;         // "Body_down"
  std::string eyeWhite;         // "Yanbai"
  std::string eyeball;          // "Eyeball"
  std::string spaHair;          // "Spa_Toufa": hair in the spa room
  std::string hair;             // "Toufa": hair elsewhere
  std::string closeEye;         // "CloseEye": closed eyelid (blinking)
  reef::Vec2 eyeWhiteLeftPos;   // "YanbaiLeftPos"
  reef::Vec2 eyeWhiteRightPos;  // "YanbaiRightPos"
  reef::Vec2 eyeballLeftPos;    // "EyeBallLeftPos"
  reef::Vec2 eyeballRightPos;   // "EyeBallRightPos"
  reef::Vec2 closeEyeLeftPos;   // "CloseEyeLeftPos"
  reef::Vec2 closeEyeRightPos;  // "CloseEyeRightPos"
  std::string bodyDownTail;     // "Body_down_yuwei": lower body with the fish tail
};
