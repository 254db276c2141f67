// What the tools ask of the heroine layer (PersonLayer, WINDOW_PERSON).
// The heroine layer derives from this as well as from Form; a tool finds it
// through the UI manager (ItemBase::personHooks()) and does nothing that
// needs her while no such form is registered.
#pragma once

#include <string>

#include "GUI/Game/ToolMoment.h"

namespace reef {
class Node;
}

class PersonToolHooks {
 public:
  virtual ~PersonToolHooks() = default;

  // The hair-brushing animation of tools 1 and 3, while they are held.
  virtual void playChoutoufaAni(bool on) = 0;
  // Sparkles once the last blemish of tool 18 or 19 is gone.
  virtual void showClearFaceEffect() = 0;
  virtual void RefreshHair(const std::string& imagePath) = 0;
  // Cross-fades the hair to a picture (the hair dryer).
  virtual void RefreshDryHair(const std::string& imagePath) = 0;
  // The hair is tied up ("res/makeup/makeup_toufa03.png").
  virtual bool getHairShufa() = 0;
  virtual void RefreshToushi(const std::string& imagePath) = 0;
  virtual void RefreshEyeBall(const std::string& imagePath) = 0;
  virtual void RefreshHairAni(const std::string& imagePath, const std::string& animationName) = 0;
  virtual void RefreshYuWeiAni(int subMenuId) = 0;
  // The root of her layout; photo effect 202 goes there.
  virtual reef::Node* getnode() = 0;
  // A tool of that type at work on her, done, or what it put on her pulled
  // off: her face may react. Only looks and sounds.
  virtual void onToolMoment(int toolType, ToolMoment moment) {}
};
