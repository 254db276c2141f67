// A blemish that the general hit processes wear away (dirt, stray hairs, blackheads,
// dull cheeks); type 14 with "Flag" 1 is mirrored.
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterGeneral : public MonsterBase {
 public:
  explicit MonsterGeneral(const Monster* record) : MonsterBase(record) {}

  bool init() override;

  const char* typeName() const override { return "MonsterGeneral"; }
};
