#include "GUI/Game/LiZiForm.h"

LiZiForm::LiZiForm() : Form(WINDOW_LIZI) {}
LiZiForm::~LiZiForm() = default;
bool LiZiForm::init() {
  if (!Form::init()) return false;
  setKeyboardEnabled(false);
  return true;
}
reef::Node* LiZiForm::getPictureRender() { return nullptr; }
