// Drops in the hair: once shown they keep appearing and sliding away until the
// hair dryer blows them (process 10) or the hair tool hides them.
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterChuifengji : public MonsterBase {
 public:
  static constexpr const char* kBlowSkeleton = "res/spa/shuidi.json";
  static constexpr const char* kBlowAtlas = "res/spa/shuidi.atlas";

  explicit MonsterChuifengji(const Monster* record) : MonsterBase(record) {}

  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;
  // Shows the drops anew (they keep coming back) or hides them.
  void RefreshMonster(bool show) override;

  const char* typeName() const override { return "MonsterChuifengji"; }
};
