/*
 * Shows one small panel at a time over the running scene and runs an action when the player
 * confirms it. The public entry points all go through show(), which closes the current panel, has
 * build() lay out and wire the new one, and records it in g_current. A gate's button feeds
 * onHoldTouch(), which starts and stops the timer behind updateHold(); a question's button acts on
 * a plain release. In both cases the panel closes before its action runs, so the action is free to
 * show another panel.
 */
#include "Platform/DesktopPanel.h"

#include <cmath>

#include "GUI/FormLayout.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "render/DrawNode.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "ui/Button.h"
#include "ui/LayoutLoader.h"
#include "ui/Text.h"

namespace {

// Above the game's forms and message boxes, below the video screen.
constexpr int kPanelZOrder = 9000;
constexpr const char* kLayoutFile = "messagebox.csb";
constexpr const char* kHoldKey = "DesktopPanel_hold";
const reef::Color4F kOutline{0.23f, 0.16f, 0.29f, 1};
const reef::Color4F kLit{1.0f, 0.85f, 0.37f, 1};
constexpr float kMarkRadius = 10;
constexpr float kMarkGap = 20;

// Not an owning pointer: the scene keeps the panel alive, and both close() and the destructor
// clear this.
DesktopPanel* g_current = nullptr;

// Plays the click on touch-down and acts on release; a cancelled touch does nothing.
void onRelease(reef::ui::Widget* button, std::function<void()> action) {
  if (!button) return;
  button->addTouchEventListener([action](reef::Ref*, reef::ui::Widget::TouchEventType type) {
    if (type == reef::ui::Widget::TouchEventType::Began) {
      SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
    } else if (type == reef::ui::Widget::TouchEventType::Ended) {
      action();
    }
  });
}

}  // namespace

DesktopPanel* DesktopPanel::current() { return g_current; }

DesktopPanel* DesktopPanel::showGate(std::function<void()> passed) {
  return show(Kind::Gate, "For grown-ups:\nhold the tick for 3 seconds", std::move(passed));
}

DesktopPanel* DesktopPanel::showMessage(const std::string& text) {
  return show(Kind::Message, text, nullptr);
}

DesktopPanel* DesktopPanel::askYesNo(const std::string& question, std::function<void()> yes) {
  return show(Kind::Question, question, std::move(yes));
}

DesktopPanel* DesktopPanel::show(Kind kind, const std::string& text, std::function<void()> action) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (!scene) return nullptr;
  // The old panel goes before the new one is built, so a failed build leaves no panel at all.
  // Without a running scene the old one is left alone.
  if (g_current) g_current->close();
  auto* panel = new DesktopPanel();
  panel->m_action = std::move(action);
  if (!panel->init() || !panel->build(kind, text)) {
    // The panel still holds its single reference from `new` here, so this deletes it.
    panel->release();
    return nullptr;
  }
  panel->autorelease();
  panel->setName(kName);
  scene->addChild(panel, kPanelZOrder);
  g_current = panel;
  return panel;
}

DesktopPanel::~DesktopPanel() {
  // A replaced panel may be destroyed after its successor is recorded, so it clears the pointer
  // only if it is still its own.
  if (g_current == this) g_current = nullptr;
  // The timer's callback captures this panel and must not outlive it.
  reef::Director::instance().getScheduler().unschedule(kHoldKey, this);
  if (m_pKeys) {
    reef::Director::instance().getEventDispatcher().removeEventListener(m_pKeys);
    m_pKeys->release();
  }
}

// Removal may destroy the panel, so a caller that needs its members afterwards must copy them or
// hold a reference first.
void DesktopPanel::close() {
  if (g_current == this) g_current = nullptr;
  removeFromParent(true);
}

bool DesktopPanel::build(Kind kind, const std::string& text) {
  reef::Node* root = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!root) return false;
  addChild(root);
  m_pFrame = sup::SupWidget::find(root, "Image_bg", kLayoutFile);
  auto* ok = dynamic_cast<reef::ui::Button*>(sup::SupWidget::find(root, "Button_ok", kLayoutFile));
  auto* yes = dynamic_cast<reef::ui::Button*>(sup::SupWidget::find(root, "Button_yes", kLayoutFile));
  auto* no = dynamic_cast<reef::ui::Button*>(sup::SupWidget::find(root, "Button_no", kLayoutFile));
  // All three buttons must exist whatever the kind, even those about to be hidden.
  if (!m_pFrame || !ok || !yes || !no) return false;
  if (reef::ui::Widget* blocker = sup::SupWidget::find(root, "Panel_geceng", kLayoutFile))
    FormLayout::stretchToScreen(blocker);
  if (auto* label = dynamic_cast<reef::ui::Text*>(sup::SupWidget::find(root, "Text_text", kLayoutFile)))
    label->setString(text);

  ok->setVisible(kind == Kind::Message);
  yes->setVisible(kind != Kind::Message);
  no->setVisible(kind != Kind::Message);
  onRelease(ok, [this] { close(); });
  onRelease(no, [this] { close(); });
  if (kind == Kind::Gate) {
    buildHoldMarks(yes);
    // The touch type travels as an int because the header only forward-declares Widget and so
    // cannot name its nested enum.
    yes->addTouchEventListener([this, yes](reef::Ref*, reef::ui::Widget::TouchEventType type) {
      onHoldTouch(yes, static_cast<int>(type));
    });
  } else {
    onRelease(yes, [this] {
      // Copied to a local because close() may destroy the panel together with m_action and this
      // lambda's captures.
      std::function<void()> action = m_action;
      close();
      if (action) action();
    });
  }

  // The back key closes the panel and goes no further: the game's forms,
  // behind it, do not also act on the press.
  m_pKeys = reef::EventListenerKeyboard::create();
  // Keeps the listener valid until the destructor unregisters it and gives this reference back.
  m_pKeys->retain();
  m_pKeys->onKeyReleased = [this](reef::KeyCode key, reef::Event* event) {
    if (key != reef::KeyCode::Back) return;
    if (event) event->stopPropagation();
    close();
  };
  m_pKeys->onKeyPressed = [](reef::KeyCode key, reef::Event* event) {
    if (key == reef::KeyCode::Back && event) event->stopPropagation();
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(m_pKeys, this);

  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGTANCHU, false);
  sup::SupActions::BulgeNode(m_pFrame, 0, 1);
  return true;
}

void DesktopPanel::buildHoldMarks(reef::ui::Button* hold) {
  const reef::Size size = hold->getContentSize();
  const reef::Vec2 centre{size.width / 2, size.height / 2};
  // The ring clears the button's longer side: a 200 by 80 button gives 200 / 2 + 20 = 120. Mark 0
  // sits straight above the centre; mark 3 of 12 has angle 0 and sits to its right.
  const float radius = std::max(size.width, size.height) / 2 + kMarkGap;
  for (int i = 0; i < kHoldMarks; ++i) {
    // Clockwise from the top, like a clock's hand.
    const float angle = static_cast<float>(M_PI / 2 - 2 * M_PI * i / kHoldMarks);
    const reef::Vec2 at{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
    reef::DrawNode* mark = reef::DrawNode::create();
    mark->drawDot(at, kMarkRadius, kOutline);
    // The smaller white dot leaves a 2.5 wide rim of the outline colour showing.
    mark->drawDot(at, kMarkRadius - 2.5f, {1, 1, 1, 1});
    hold->addChild(mark);
    // The lit mark lies over the plain one and shows as the hold goes on.
    reef::DrawNode* lit = reef::DrawNode::create();
    lit->drawDot(at, kMarkRadius - 2.5f, kLit);
    lit->setVisible(false);
    hold->addChild(lit);
    m_pMarks[i] = lit;
  }
}

void DesktopPanel::onHoldTouch(reef::ui::Widget* hold, int type) {
  using Type = reef::ui::Widget::TouchEventType;
  reef::Scheduler& scheduler = reef::Director::instance().getScheduler();
  switch (static_cast<Type>(type)) {
    case Type::Began:
      m_holding = true;
      // Each press counts from zero, so short holds never add up: two seconds, a release and two
      // more do not pass.
      m_held = 0;
      scheduler.schedule([this](float dt) { updateHold(dt); }, this, kHoldKey, 0,
                         reef::Scheduler::kRepeatForever, 0, false);
      break;
    case Type::Moved:
      // Sliding off the button lets go of it.
      if (!hold->hitTest(hold->getTouchMovePosition())) hold->cancelPress();
      break;
    case Type::Ended:
    case Type::Cancelled:
      // Zeroing the time before showHoldProgress() is what turns all the marks off again.
      m_holding = false;
      m_held = 0;
      scheduler.unschedule(kHoldKey, this);
      showHoldProgress();
      break;
  }
}

void DesktopPanel::updateHold(float dt) {
  if (!m_holding) return;
  m_held += dt;
  showHoldProgress();
  if (m_held < kHoldSeconds) return;
  // Stopped before the action runs, so one hold passes the gate once.
  reef::Director::instance().getScheduler().unschedule(kHoldKey, this);
  std::function<void()> passed = m_action;
  // The action may show the next panel, which replaces this one.
  retain();
  close();
  if (passed) passed();
  release();
}

void DesktopPanel::showHoldProgress() {
  // Rounds down, so a mark lights after each full quarter second: 1.3 s gives 5.2, thus 5 lit. A
  // last frame that overshoots to 3.05 s gives 12, which is still all of them.
  const int lit = static_cast<int>(m_held / kHoldSeconds * kHoldMarks);
  for (int i = 0; i < kHoldMarks; ++i) {
    if (m_pMarks[i]) m_pMarks[i]->setVisible(i < lit);
  }
}
