// The desktop host's own panels over the game, in the game's message-box
// style: the parental gate in front of everything that would leave the game
// (sharing, rating, the parents' mail), a message, and the exit question.
//
//   DesktopPanel::showGate([] { DesktopPanel::showMessage("Saved"); });
//
// The gate opens only for a grown-up's deliberate action: holding its button
// for kHoldSeconds without letting go or sliding off. A child's taps, however
// many, never get through. The back key and the close button close a panel.
// At most one panel shows at a time; asking for another replaces it.
#pragma once

#include <functional>
#include <string>

#include "scene/Layer.h"

namespace reef {
class DrawNode;
class EventListenerKeyboard;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace reef

class DesktopPanel : public reef::Layer {
 public:
  static constexpr const char* kName = "DesktopPanel";
  static constexpr float kHoldSeconds = 3.0f;
  static constexpr int kHoldMarks = 12;

  // Each returns the panel added to the running scene, or none without one
  // (or when its layout cannot be loaded, logged).
  static DesktopPanel* showGate(std::function<void()> passed);
  static DesktopPanel* showMessage(const std::string& text);
  static DesktopPanel* askYesNo(const std::string& question, std::function<void()> yes);
  // The panel on screen, if any.
  static DesktopPanel* current();

  ~DesktopPanel() override;
  void close();
  // How long the hold button has been held, for its marks (and tests).
  float heldSeconds() const { return m_held; }
  const char* typeName() const override { return "DesktopPanel"; }

 private:
  enum class Kind { Gate, Message, Question };
  static DesktopPanel* show(Kind kind, const std::string& text, std::function<void()> action);
  bool build(Kind kind, const std::string& text);
  void buildHoldMarks(reef::ui::Button* hold);
  void onHoldTouch(reef::ui::Widget* hold, int type);
  void updateHold(float dt);
  void showHoldProgress();

  std::function<void()> m_action;
  reef::Node* m_pFrame = nullptr;
  reef::DrawNode* m_pMarks[kHoldMarks] = {};
  reef::EventListenerKeyboard* m_pKeys = nullptr;
  bool m_holding = false;
  float m_held = 0;
};
