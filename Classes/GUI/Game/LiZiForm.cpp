/*
 * Sets up the prop layer over a clear colour layer and hands photos a picture of itself.
 */
#include "GUI/Game/LiZiForm.h"

#include "GUI/Game/LayerPicture.h"
#include "GUI/UIFactory.h"
#include "render/LayerColor.h"
#include "render/RenderTexture.h"
#include "scene/Director.h"

LiZiForm::LiZiForm() : Form(WINDOW_LIZI) {}

LiZiForm::~LiZiForm() = default;

bool LiZiForm::init() {
  if (!Form::init()) return false;
  // Alpha 0, so what lies behind the props stays visible.
  if (auto* clear = reef::LayerColor::create({0, 0, 0, 0})) addChild(clear, 1);
  setKeyboardEnabled(false);
  return true;
}

reef::Node* LiZiForm::getPictureRender() { return renderLayerPicture(this); }

Form* UIFactory::showLiziForm() { return show<LiZiForm>(WINDOW_LIZI); }
