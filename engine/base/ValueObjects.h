// Small reference-counted values that notifications carry as their object:
// a text (video parameters, ids and amounts in decimal) or an integer.
#pragma once

#include <string>
#include <utility>

#include "base/Ref.h"

namespace reef {

class TextObject : public Ref {
 public:
  explicit TextObject(std::string value) : value_(std::move(value)) {}
  // Autoreleased, for handing straight to a post.
  static TextObject* create(std::string value) {
    auto* object = new TextObject(std::move(value));
    object->autorelease();
    return object;
  }
  const std::string& value() const { return value_; }

 private:
  std::string value_;
};

class IntegerObject : public Ref {
 public:
  explicit IntegerObject(int value) : value_(value) {}
  static IntegerObject* create(int value) {
    auto* object = new IntegerObject(value);
    object->autorelease();
    return object;
  }
  int value() const { return value_; }

 private:
  int value_;
};

}  // namespace reef
