/*
 * Wraps a function in an autoreleased instant action; update() makes the call, and an empty
 * function makes it do nothing.
 */
#include "actions/CallFunc.h"

namespace reef {

CallFunc* CallFunc::create(std::function<void()> function) {
  auto* action = new CallFunc();
  action->function_ = std::move(function);
  action->autorelease();
  return action;
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFunc* CallFunc::reverse() const { return clone(); }

void CallFunc::update(float t) {
  if (function_) function_();
}

}  // namespace reef
