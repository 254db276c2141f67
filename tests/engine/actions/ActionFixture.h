// A running scene with one node in it, advanced in whole 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace actions_test {

constexpr float kFrame = 1.0f / 60;

class ActionFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = reef::Scene::create();
    reef::Director::instance().runWithScene(scene);
    node = reef::Node::create();
    scene->addChild(node);
  }
  void TearDown() override { reef::Director::instance().reset(); }

  // Whole frames: the updates, then the end of the frame (the autorelease pool drains).
  void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
      reef::Director::instance().mainLoop(dt);
      reef::Director::instance().endFrame();
    }
  }

  reef::Scene* scene = nullptr;
  reef::Node* node = nullptr;
};

}  // namespace actions_test
