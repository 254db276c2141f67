// A water stain: it fades in when the foam is rinsed (process 6) and is wiped
// away step by step (process 2); wiping it away completes the towel (tool 8).
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterShuizi : public MonsterBase {
 public:
  static constexpr float kFadeDuration = 0.5f;

  explicit MonsterShuizi(const Monster* record) : MonsterBase(record) {}

  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;
  void initMonsterStatus() override;
  using MonsterBase::RefreshMonster;
  // The image back at (0, 0), hidden, opacity 255, not shown.
  void RefreshMonster();

  const char* typeName() const override { return "MonsterShuizi"; }
};
