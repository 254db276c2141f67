#include "LogoScene.h"

#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "SceneManager.h"

LogoScene* LogoScene::create() {
  auto* scene = new LogoScene();
  if (!scene->init()) {
    scene->release();
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

LogoScene::~LogoScene() { SceneManager::instance()->removeUnusedTextures(); }

bool LogoScene::init() {
  if (!reef::Scene::init()) return false;
  if (Form* form = UIFactory::instance()->showLogoForm()) addChild(form);
  return true;
}
