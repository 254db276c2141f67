// A water drop: it pops up when rinsed (process 6) and slides away by itself;
// it can be wiped (process 2) while it shows.
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterShuidi : public MonsterBase {
 public:
  static constexpr float kFadeDuration = 0.5f;

  explicit MonsterShuidi(const Monster* record) : MonsterBase(record) {}

  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;
  using MonsterBase::RefreshMonster;
  // The image back at (0, 0), hidden, opacity 255, not shown.
  void RefreshMonster();

  const char* typeName() const override { return "MonsterShuidi"; }
};
