// A pimple: squeezed (process 8) it shows its squeezed picture, then it fades
// away under the clearing tool (process 2). It never completes on its own:
// the pimple tools judge their work by its progress (1 squeezed, 2 cleared).
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterDouDou : public MonsterBase {
 public:
  explicit MonsterDouDou(const Monster* record) : MonsterBase(record) {}
  static constexpr const char* kSqueezedPicture = "res/spa/monster_doudou02.png";

  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;

  const char* typeName() const override { return "MonsterDouDou"; }
};
