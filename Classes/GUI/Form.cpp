/*
 * Ties a form's life to two registrations: its window id in the UIManager and a key listener in
 * the event dispatcher. The constructor makes both and the destructor ends both. A released key
 * travels from the listener to the virtual onKeyReleased and, if it is the back key, on to the
 * host. Leave answers and ad requests reach the same static host pointer, which is tested before
 * each use.
 */
#include "GUI/Form.h"

#include "GUI/FormHost.h"
#include "GUI/UIManager.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "ui/Widget.h"

FormHost* Form::s_host = nullptr;

Form::Form(WINDOW_ID id) : m_windowId(id) {
  UIManager::instance()->createForm(id, this);
  setKeyboardEnabled(true);
}

Form::~Form() {
  // A newer form of the same id (a second message box) keeps its slot.
  if (UIManager::instance()->findForm(m_windowId) == this) UIManager::instance()->releaseForm(m_windowId);
  // The listener's callbacks hold a plain `this`, so it must leave the dispatcher before the form
  // is gone.
  setKeyboardEnabled(false);
}

void Form::onEnter() { reef::Layer::onEnter(); }

void Form::onExit() { reef::Layer::onExit(); }

bool Form::init() {
  if (!reef::Layer::init()) return false;
  const reef::Size window = reef::Director::instance().getWinSize();
  m_winWidth = window.width;
  m_winHeight = window.height;
  return true;
}

void Form::setKeyboardEnabled(bool enabled) {
  reef::EventDispatcher& dispatcher = reef::Director::instance().getEventDispatcher();
  // The pointer doubles as the on/off state, so repeating a call with the same value changes
  // nothing.
  if (enabled && !m_pKeyListener) {
    m_pKeyListener = reef::EventListenerKeyboard::create();
    // The form's own reference, given back when the listener is switched off; it keeps the pointer
    // valid until after the dispatcher has let go.
    m_pKeyListener->retain();
    m_pKeyListener->onKeyPressed = [this](reef::KeyCode key, reef::Event* event) {
      onKeyPressed(key, event);
    };
    // Every listening form hears the same press, front-most first; the back
    // key's handler acts on the whole scene, so the first form to hear a
    // press handles it and it goes no further (one press, one action).
    m_pKeyListener->onKeyReleased = [this](reef::KeyCode key, reef::Event* event) {
      onKeyReleased(key, event);
      if (key == reef::KeyCode::Back && event) event->stopPropagation();
    };
    dispatcher.addEventListenerWithSceneGraphPriority(m_pKeyListener, this);
  } else if (!enabled && m_pKeyListener) {
    dispatcher.removeEventListener(m_pKeyListener);
    m_pKeyListener->release();
    m_pKeyListener = nullptr;
  }
}

void Form::onKeyPressed(reef::KeyCode, reef::Event*) {}

// An override replaces only the call to the host; the listener still stops the back key from going
// further.
void Form::onKeyReleased(reef::KeyCode keyCode, reef::Event*) {
  if (keyCode == reef::KeyCode::Back && s_host) s_host->onBackKey(*this);
}

reef::Node* Form::getPictureRender() { return nullptr; }

void Form::LeftBtnCallBackFunc() {}

void Form::RightBtnCallBackFunc() {}

void Form::onHomeBtnCallBack(MBCLICK_TYPE type, void*) {
  if (s_host) s_host->onLeaveAnswered(type);
}

void Form::delayExecute(reef::Node* node, float delay, std::function<void()> callback) {
  if (!node) return;
  // A node that is not a widget has no touch to switch, so it only gets the delay.
  auto* widget = dynamic_cast<reef::ui::Widget*>(node);
  if (widget) widget->setTouchEnabled(false);
  node->runAction(
      reef::Sequence::create(reef::DelayTime::create(delay), reef::CallFunc::create([widget, callback] {
                               // Touch comes back before the callback, so a callback that switches
                               // it off again has the last word.
                               if (widget) widget->setTouchEnabled(true);
                               if (callback) callback();
                             })));
}

void Form::showPopAD(float, bool) {
  if (s_host) s_host->showPopAD();
}
