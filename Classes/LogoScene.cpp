/*
 * Makes the scene that holds the logo form.
 */
#include "LogoScene.h"

#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "SceneMakers.h"
#include "SceneManager.h"

LogoScene* LogoScene::create() {
  auto* scene = new LogoScene();
  return reef::autoreleasedIfInitialized(scene, scene->init());
}

LogoScene::~LogoScene() { SceneManager::instance()->removeUnusedTextures(); }

bool LogoScene::init() {
  if (!reef::Scene::init()) return false;
  // Without a form the scene stays empty, but init() still succeeds, so create() returns it all
  // the same.
  if (Form* form = UIFactory::instance()->showLogoForm()) addChild(form);
  return true;
}

reef::Scene* scene_makers::makeLogoScene() { return LogoScene::create(); }
