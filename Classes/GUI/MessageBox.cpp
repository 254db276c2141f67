/*
 * Turns a message id or a plain text into a dialog over the running scene. The free functions fill
 * a MessageBoxArg, looking the text up first when given an id, and pass it to showMessgeBox(),
 * which picks the dialog class, adds the message's pictures and attaches the box.
 */
#include "GUI/MessageBox.h"

#include <cstring>

#include "Entity/ConfigDataCenter.h"
#include "GUI/Dialog_OK.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/FormTable.h"
#include "GUI/MessagePictures.h"
#include "GUI/UIFactory.h"
#include "base/Log.h"
#include "scene/Director.h"
#include "scene/Scene.h"

// The id is not passed on here, so the box gets no pictures; the overload below keeps it.
void showMessageBoxID(const std::string& id) { showMessageBox(getMessageStringID(id)); }

void showMessageBoxID(const std::string& id, AlertHandler handler, MT_TYPE type) {
  MessageBoxArg arg;
  arg.text = getMessageStringID(id);
  arg.messageId = id;
  arg.handler = &handler;
  arg.type = type;
  UIFactory::instance()->showMessgeBox(arg);
}

std::string getMessageStringID(const std::string& id) {
  const rapidjson::Value& messages = ConfigDataCenter::instance()->messageBox();
  if (!messages.IsObject()) return {};
  for (auto member = messages.MemberBegin(); member != messages.MemberEnd(); ++member) {
    const rapidjson::Value& name = member->name;
    // Lengths are compared first, so "Item1" does not match "Item10"; the first member of that
    // name decides, even if it is not a text.
    if (name.GetStringLength() != id.size() || std::memcmp(name.GetString(), id.data(), id.size()) != 0)
      continue;
    if (!member->value.IsString()) {
      REEF_LOG_ERROR("%s: message %s is not a text; the box shows none", ConfigDataCenter::kMessageBoxFile,
                     id.c_str());
      return {};
    }
    return {member->value.GetString(), member->value.GetStringLength()};
  }
  REEF_LOG_ERROR("%s: no message %s; the box shows none", ConfigDataCenter::kMessageBoxFile, id.c_str());
  return {};
}

void showMessageBox(const std::string& text) { showMessageBox(text, AlertHandler{}, MT_OK); }

void showMessageBox(const std::string& text, AlertHandler handler, MT_TYPE type) {
  MessageBoxArg arg;
  arg.text = text;
  arg.handler = &handler;
  arg.type = type;
  UIFactory::instance()->showMessgeBox(arg);
}

Form* UIFactory::showMessgeBox(MessageBoxArg& arg) {
  reef::Scene* scene = reef::Director::instance().getRunningScene();
  if (!scene) {
    REEF_LOG_ERROR("message box: no running scene to show \"%s\" in", arg.text.c_str());
    return nullptr;
  }
  // Copied because the argument only points at the caller's own parameter; a null handler becomes
  // an empty one, whose call() does nothing.
  const AlertHandler handler = arg.handler ? *arg.handler : AlertHandler{};
  Form* box = arg.type != MT_OK ? initialised(new Dialog_YesNo(arg.text, handler), true)
                                : initialised(new Dialog_OK(arg.text, handler), false);
  if (box) {
    addMessagePictures(box, arg.messageId);
    scene->addChild(box, formOrder(WINDOW_DIALOG));
  }
  return box;
}
