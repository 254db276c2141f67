// The house hub scene: the hub's form inside a grid container, distorted by a
// ripple for its first second; the game music plays from here on.
#pragma once

#include <string>
#include <vector>

#include "scene/Scene.h"

class Form;

namespace reef {
class NodeGrid;
}

class SelectScene : public reef::Scene {
 public:
  static SelectScene* create();
  // The pictures the hub shows first (its layouts, atlases and effects), for
  // preloading while the title screen waits for the start.
  static std::vector<std::string> pictureFiles();
  SelectScene();
  ~SelectScene() override;
  bool init() override;
  Form* getSelectForm() const { return m_pSelectForm; }
  const char* typeName() const override { return "SelectScene"; }

 private:
  void AfterWaveActionToDo();
  void listenForBackWithoutTheHub();

  reef::NodeGrid* m_pGrid = nullptr;
  Form* m_pSelectForm = nullptr;
};
