// An eye bag: the eye mask (process 7) puts an eye patch on it, and 5 s later
// it counts as treated. "Flag" 1 mirrors it (the right eye).
#pragma once

#include "GUI/Game/Monster/MonsterBase.h"

class MonsterYandai : public MonsterBase {
 public:
  static constexpr const char* kEyePatchPicture = "res/spa/spa_daoju_yantiemo.png";
  static constexpr float kTreatmentDuration = 5.0f;

  explicit MonsterYandai(const Monster* record) : MonsterBase(record) {}

  bool init() override;
  void onHitStart(ItemBase* tool, EGameItemHitProcessId process) override;
  bool isEyePatchShown() const { return m_bEyePatchShown; }
  reef::ui::ImageView* getEyePatch() const { return m_pEyePatch; }

  const char* typeName() const override { return "MonsterYandai"; }

 private:
  bool m_bEyePatchShown = false;
  reef::ui::ImageView* m_pEyePatch = nullptr;
};
