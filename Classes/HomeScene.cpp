/*
 * Makes the scene that holds the home form.
 */
#include "HomeScene.h"

#include "GUI/Form.h"
#include "GUI/UIFactory.h"
#include "SceneMakers.h"
#include "SceneManager.h"

HomeScene* HomeScene::create() {
  auto* scene = new HomeScene();
  return reef::autoreleasedIfInitialized(scene, scene->init());
}

HomeScene::~HomeScene() { SceneManager::instance()->removeUnusedTextures(); }

bool HomeScene::init() {
  if (!reef::Scene::init()) return false;
  // Without a form the scene stays empty, but init() still succeeds, so create() returns it all
  // the same.
  if (Form* form = UIFactory::instance()->showHomeForm()) addChild(form);
  return true;
}

reef::Scene* scene_makers::makeHomeScene() { return HomeScene::create(); }
