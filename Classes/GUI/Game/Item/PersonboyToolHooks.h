// What the boy's clothing tools ask of the boy layer (PersonboyLayer,
// WINDOW_PERSON_BOY): hiding his own piece before a chosen one replaces it.
// The boy layer derives from this as well as from Form; a tool finds it
// through the UI manager (ItemBase::personboyHooks()).
#pragma once

class PersonboyToolHooks {
 public:
  virtual ~PersonboyToolHooks() = default;

  virtual void setBoypijianVisble(bool visible) = 0;
  virtual void setBoyShangyiVisble(bool visible) = 0;
  virtual void setBoyKuziVisble(bool visible) = 0;
  virtual void setBoyXieVisble(bool visible) = 0;
};
