// A replaceable piece (make-up slot, jewellery, clothing): a sub-menu choice puts
// the entry's picture on it; type 27 with "Flag" 1 is mirrored.
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterReplace : public MonsterBase {
 public:
  explicit MonsterReplace(const Monster* record) : MonsterBase(record) {}

  bool init() override;
  void ChangeMonsterImage(int subMenuId) override;

  const char* typeName() const override { return "MonsterReplace"; }
};
