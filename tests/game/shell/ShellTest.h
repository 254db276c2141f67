// Shared set-up of the shell's unit tests: game_testing::GameGLTest (scenes
// and grids make textures) with the built asset tree, when there is one, as
// resource root and no search paths.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GUI/Form.h"
#include "audio/RecordingAudioEngine.h"
#include "game/GameGLTest.h"

namespace shell_test {

// A form of any id, for the registry and the back key.
class StubForm : public Form {
 public:
  explicit StubForm(WINDOW_ID id) : Form(id) {}
  static StubForm* create(WINDOW_ID id, bool answersBackKey = false) {
    auto* form = new StubForm(id);
    form->init();
    form->setKeyboardEnabled(answersBackKey);
    form->autorelease();
    return form;
  }
};

class ShellTest : public game_testing::GameGLTest {
 protected:
  // The resource root is the built asset tree when there is one, searched as is.
  ShellTest() : GameGLTest({}, false) {}

  // The files of the recorded calls of one operation ("playEffect", ...).
  std::vector<std::string> filesOf(const std::string& operation) const {
    std::vector<std::string> files;
    for (const reef::AudioCall& call : audio->calls()) {
      if (call.operation == operation) files.push_back(call.file);
    }
    return files;
  }
};

}  // namespace shell_test
