// The title screen, the only form of the home scene: cover art of skeletal
// animations and bubbles, a big animated start button and four small
// buttons (share, music on/off, mail for parents, rate). A tap inside the
// start button's outline plays its press animation; when that ends, the
// house hub scene follows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GUI/Form.h"
#include "anim/Polygon.h"
#include "ui/Widget.h"

namespace reef {
class SkeletonAnimation;
class SkeletonBounds;
class Touch;
class TrackEntry;
struct AnimationEvent;
}  // namespace reef

class HomeForm : public Form {
 public:
  static constexpr const char* kLayoutFile = "home.csb";
  // Tags of the particle effects that the animations' events add once each.
  static constexpr int kStartEffect1Tag = 40000;
  static constexpr int kStartEffect2Tag = 40001;
  static constexpr int kTitleBubblesTag = 40002;
  static constexpr int kTitleStarsTag = 40003;
  static constexpr float kStartButtonScale = 1.2f;
  // The plain picture button that stands in when the animated one cannot be made.
  static constexpr const char* kFallbackStartName = "Button_start";
  static constexpr const char* kFallbackStartPicture = "res/home/start_base.png";
  static constexpr const char* kFallbackStartIcon = "res/home/start_icon.png";

  // The pictures the title screen shows, for preloading while the logo plays.
  static std::vector<std::string> pictureFiles();

  HomeForm();
  ~HomeForm() override;
  // Builds the title screen; false only when the base initialisation fails.
  bool init() override;

  void onShareButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onMusicOnButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onMusicOffButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onParentsButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  void onRateButtonClicked(reef::Ref* sender, reef::ui::Widget::TouchEventType type);
  // The start button's touch-began handler; it never swallows the touch.
  bool onTouchBeginListener(reef::Touch* touch, reef::Event* event);

  bool isStarted() const { return m_bStarted; }
  reef::ui::Widget* getFallbackStart() const { return m_pFallbackStart; }
  reef::SkeletonAnimation* getStartAnimation() const { return m_pStartAni; }
  const reef::Polygon* getStartOutline() const { return m_pStartOutline; }
  const char* typeName() const override { return "HomeForm"; }

 private:
  void layOutCover();
  void createStartButton();
  // A plain picture button in `parent` (at `position`) that leads to the hub.
  void createFallbackStart(reef::Node* parent, reef::Vec2 position);
  // The "collision" box of the posed start button, in its node space.
  void computeStartOutline();
  void setUpButtons();
  void listenForStartTouches();
  void onTitleEvent(int trackIndex, reef::TrackEntry* entry, const reef::AnimationEvent& event);
  void onStartEvent(int trackIndex, reef::TrackEntry* entry, const reef::AnimationEvent& event);
  void onStartComplete(int trackIndex, reef::TrackEntry* entry);

  reef::ui::Widget* m_pMusicOn = nullptr;
  reef::ui::Widget* m_pMusicOff = nullptr;
  reef::ui::Widget* m_pDev = nullptr;
  reef::SkeletonAnimation* m_pStartAni = nullptr;
  // Owned from init until the first tap inside the outline.
  std::unique_ptr<reef::SkeletonBounds> m_pStartBounds;
  const reef::Polygon* m_pStartOutline = nullptr;
  // Stands in for the outline when the skeleton has no "collision" box.
  reef::Polygon m_fallbackOutline;
  reef::Node* m_pStartPanel = nullptr;
  reef::ui::Widget* m_pFallbackStart = nullptr;
  reef::Node* m_pTitlePanel = nullptr;
  bool m_bStarted = false;
};
