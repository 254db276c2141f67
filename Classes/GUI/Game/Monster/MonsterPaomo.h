// Foam: lathered (process 5) it pops up, rinsed (process 6) it slides away.
// Its progress turns 1 at the first lather and stays there.
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterPaomo : public MonsterBase {
 public:
  static constexpr float kGoAwayDuration = 0.5f;

  explicit MonsterPaomo(const Monster* record) : MonsterBase(record) {}

  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;
  // Shown foam goes away (and counts as rinsed).
  void initMonsterStatus() override;
  using MonsterBase::RefreshMonster;
  // The image back at (0, 0), hidden, opacity 255; the shown flag stays.
  void RefreshMonster();

  const char* typeName() const override { return "MonsterPaomo"; }

 private:
  // Fades out while sliding down, then the reset; tagged, and skipped while
  // a tagged animation runs.
  void goAway();
};
