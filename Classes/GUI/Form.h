// The base of every screen, panel and popup: a full-screen layer registered
// under its window id while it lives, with the game's one back-key handler.
#pragma once

#include <functional>

#include "GUI/MessageBoxTypes.h"
#include "GUI/WindowId.h"
#include "input/EventListener.h"
#include "scene/Layer.h"

class Form : public reef::Layer {
 public:
  explicit Form(WINDOW_ID id);
  ~Form() override;

  void onEnter() override;
  void onExit() override;
  bool init() override;
  virtual void onKeyPressed(reef::KeyCode keyCode, reef::Event* event);
  virtual void onKeyReleased(reef::KeyCode keyCode, reef::Event* event);

  // The node a photo of this form captures; none here.
  virtual reef::Node* getPictureRender();
  // The menu bar's left and right buttons.
  virtual void LeftBtnCallBackFunc();
  virtual void RightBtnCallBackFunc();

  void onHomeBtnCallBack(MBCLICK_TYPE type, void* userData);
  // Runs `callback` after `delay` seconds, with a widget's touch off meanwhile.
  void delayExecute(reef::Node* node, float delay, std::function<void()> callback);
  void showPopAD(float, bool);

  WINDOW_ID getWindowId() const { return m_windowId; }
  reef::Node* getLayoutRoot() const { return m_pRoot; }
  // The key listener that every form switches on at construction.
  void setKeyboardEnabled(bool enabled);
  bool isKeyboardEnabled() const { return m_pKeyListener != nullptr; }
  const char* typeName() const override { return "Form"; }

 protected:
  WINDOW_ID m_windowId = WINDOW_NONE;
  reef::Node* m_pRoot = nullptr;
  float m_winWidth = 0, m_winHeight = 0;

 private:
  reef::EventListenerKeyboard* m_pKeyListener = nullptr;
};
