// The base of every screen, panel and popup: a full-screen layer registered
// under its window id while it lives, with the game's one back-key handler.
//
// A form's life: constructor (registered, key listener on) -> init (a form
// that must not answer the back key switches the listener off there) ->
// added to a parent by its creator -> removed from its parent -> destructor
// (unregistered). Forms are made by the UIFactory's show operations.
//
// What a form cannot decide alone (the back key's rule per scene, leaving the
// room, ads) goes to the FormHost the game installs with setHost.
#pragma once

#include <functional>

#include "GUI/MessageBoxTypes.h"
#include "GUI/WindowId.h"
#include "input/EventListener.h"
#include "scene/Layer.h"

class FormHost;

class Form : public reef::Layer {
 public:
  explicit Form(WINDOW_ID id);
  ~Form() override;

  void onEnter() override;
  void onExit() override;
  bool init() override;
  virtual void onKeyPressed(reef::KeyCode keyCode, reef::Event* event);
  // The back key goes to the host's rule (FormBackKey: the exit dialog on the
  // logo and home screens, the topmost popup of the hub and the rooms, or
  // home). It runs once per press, in the front-most listening form.
  virtual void onKeyReleased(reef::KeyCode keyCode, reef::Event* event);

  // True from the start of a closing animation until the form goes: it takes
  // no more answers, and a back press that would close it is spent on it.
  virtual bool isClosing() const { return false; }
  // The node a photo of this form captures; none here.
  virtual reef::Node* getPictureRender();
  // The menu bar's left and right buttons.
  virtual void LeftBtnCallBackFunc();
  virtual void RightBtnCallBackFunc();

  // The back key's "leave the room?" box: Yes goes home (through the host).
  void onHomeBtnCallBack(MBCLICK_TYPE type, void* userData);
  // Runs `callback` after `delay` seconds; a widget's touch is off meanwhile,
  // so a second tap cannot run it twice.
  void delayExecute(reef::Node* node, float delay, std::function<void()> callback);
  // An interstitial ad (throttled by the host bridge); the arguments are unused.
  void showPopAD(float, bool);

  WINDOW_ID getWindowId() const { return m_windowId; }
  reef::Node* getLayoutRoot() const { return m_pRoot; }
  void setKeyboardEnabled(bool enabled);
  bool isKeyboardEnabled() const { return m_pKeyListener != nullptr; }
  const char* typeName() const override { return "Form"; }

  // The game's host for every form; none (the default) makes the back key,
  // the leave answer and the ad do nothing.
  static void setHost(FormHost* host) { s_host = host; }
  static FormHost* host() { return s_host; }

 protected:
  WINDOW_ID m_windowId = WINDOW_NONE;
  // The loaded layout's root, a child of the form.
  reef::Node* m_pRoot = nullptr;
  float m_winWidth = 0, m_winHeight = 0;

 private:
  static FormHost* s_host;
  reef::EventListenerKeyboard* m_pKeyListener = nullptr;
};
