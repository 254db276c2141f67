#include "GUI/Form.h"

#include <initializer_list>

#include "GUI/MessageBox.h"
#include "GUI/UIManager.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

namespace {

// Removes the first registered form of the list from the running scene; true
// when one of the ids was registered, even if that form lies elsewhere (then
// nothing is removed).
bool closeFirstRegistered(std::initializer_list<WINDOW_ID> ids) {
  for (WINDOW_ID id : ids) {
    Form* form = UIManager::instance()->findForm(id);
    if (!form) continue;
    reef::Scene* scene = reef::Director::instance().getRunningScene();
    if (scene && form->getParent() == scene) form->removeFromParent(true);
    return true;
  }
  return false;
}

}  // namespace

Form::Form(WINDOW_ID id) : m_windowId(id) {
  UIManager::instance()->createForm(id, this);
  setKeyboardEnabled(true);
}

Form::~Form() {
  // A newer form of the same id (a second message box) keeps its slot.
  if (UIManager::instance()->findForm(m_windowId) == this) UIManager::instance()->releaseForm(m_windowId);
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
  if (enabled && !m_pKeyListener) {
    m_pKeyListener = reef::EventListenerKeyboard::create();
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

void Form::onKeyReleased(reef::KeyCode keyCode, reef::Event*) {
  if (keyCode != reef::KeyCode::Back) return;
  switch (SceneManager::instance()->getCurrentSceneId()) {
    case SCENE_LOGO:
    case SCENE_HOME:
      SupSDK::instance()->ExitGame();
      break;
    case SCENE_SELECT:
      if (closeFirstRegistered({WINDOW_DIALOG, WINDOW_HOUSE})) break;
      if (closeFirstRegistered({WINDOW_PHOTO})) break;
      SceneManager::instance()->onStatusChanged(SCENE_HOME);
      break;
    case SCENE_GAME: {
      if (closeFirstRegistered({WINDOW_DIALOG, WINDOW_PHOTO, WINDOW_BUY_TIP, WINDOW_VIDEO, WINDOW_WELLDONE,
                                WINDOW_MAGAZINE})) {
        break;
      }
      AlertHandler handler;
      handler.target = this;
      handler.member = static_cast<SEL_AlertMember>(&Form::onHomeBtnCallBack);
      showMessageBoxID("Item2", handler, MT_YESNO);
      break;
    }
    default:
      break;
  }
}

reef::Node* Form::getPictureRender() { return nullptr; }

void Form::LeftBtnCallBackFunc() {}

void Form::RightBtnCallBackFunc() {}

void Form::onHomeBtnCallBack(MBCLICK_TYPE type, void*) {
  if (type == MBCLICK_YES) SceneManager::instance()->onStatusChanged(SCENE_HOME);
}

void Form::delayExecute(reef::Node* node, float delay, std::function<void()> callback) {
  if (!node) return;
  auto* widget = dynamic_cast<reef::ui::Widget*>(node);
  if (widget) widget->setTouchEnabled(false);
  node->runAction(
      reef::Sequence::create(reef::DelayTime::create(delay), reef::CallFunc::create([widget, callback] {
                               if (widget) widget->setTouchEnabled(true);
                               if (callback) callback();
                             })));
}

void Form::showPopAD(float, bool) { SupSDK::instance()->showPopAD(); }
