// Shows a newly owned item (a house, an outfit, a prize) over a burst of
// rays and bubbles for two seconds, then closes itself and posts
// notify::kReopenHouseShop, so that a house shop behind it grows back.
#pragma once

#include "GUI/Form.h"

namespace reef {
struct AnimationEvent;
class TrackEntry;
}  // namespace reef

class CongratulationForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "congratulation.csb";
  static constexpr const char* kBurstSkeleton = "res/common/payitem.json";
  static constexpr const char* kBurstAtlas = "res/common/payitem.atlas";
  static constexpr const char* kBubbles = "res/common/effect_Payitem_paopao.plist";
  static constexpr const char* kBubblesEvent = "effect_paopao_01";
  static constexpr float kShowTime = 2.0f;
  static constexpr float kBurstScale = 0.7f;
  static constexpr float kClosedScale = 0.2f;

  explicit CongratulationForm(int subMenuId);
  ~CongratulationForm() override;
  bool init() override;

  void onCloseScheduleFunc(float dt);
  void onCloseButtonCallback();

  int getSubMenuId() const { return m_subMenuId; }
  reef::Node* getPosPanel() const { return m_pPosPanel; }
  const char* typeName() const override { return "CongratulationForm"; }

 private:
  void onBurstEvent(int trackIndex, reef::TrackEntry* entry, const reef::AnimationEvent& event);

  reef::Node* m_pBlocker = nullptr;
  reef::Node* m_pPosPanel = nullptr;
  int m_subMenuId = 0;
  bool m_bClosing = false;
};
