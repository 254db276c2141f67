// A patch spot: the patch tool sticks a patch on it (process 9); touching the
// stuck patch makes it fall off with the drop sound, and it can be stuck
// again. Its progress turns 1 at the first patch and stays there.
#pragma once

#include <functional>

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterTiepian : public MonsterBase {
 public:
  static constexpr float kFallDuration = 0.5f;

  explicit MonsterTiepian(const Monster* record) : MonsterBase(record) {}

  bool init() override;
  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;
  // The patch of another sub-menu entry; a stuck patch falls off first.
  void ChangeMonsterImage(int subMenuId) override;
  void initMonsterStatus() override;
  // The image back at (0, 0), hidden, opacity 255, not shown.
  void RefreshMonster();
  int32_t getSubMenuId() const { return m_nSubMenuId; }

  const char* typeName() const override { return "MonsterTiepian"; }

 private:
  // Moves the patch down while fading it out, then `then`.
  void fallOff(std::function<void()> then);
  void changeMonsterAfter();

  int32_t m_nSubMenuId = -1;
};
