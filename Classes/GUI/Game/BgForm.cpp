#include "GUI/Game/BgForm.h"

BgForm::BgForm(EGameRoom room) : Form(WINDOW_BACKGROUND), m_eRoom(room) {}
BgForm::~BgForm() = default;
bool BgForm::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  return true;
}
reef::Node* BgForm::getPictureRender() { return nullptr; }
