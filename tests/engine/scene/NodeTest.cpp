/*
 * Exercises the node tree through its public calls: sibling order, lookup, transforms, colour
 * cascade, and the events and callbacks that depend on being in the director's running scene.
 * Frames are driven by hand with a fixed step, so a test decides exactly when callbacks may run or
 * a scene change takes effect. The director is one shared instance, so the fixture resets it after
 * each test. Tests that detach a node and add it back hold their own reference in between.
 */
#include <gtest/gtest.h>

#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace {

using reef::Node;
using reef::Vec2;

class NodeTest : public ::testing::Test {
 protected:
  void TearDown() override { reef::Director::instance().reset(); }
};

// Logs each lifecycle event before passing it on to Node, so a parent's line comes ahead of its
// children's.
struct Recorder : Node {
  // The node keeps a bare pointer to the log, so the log must outlive the last event the node
  // receives.
  static Recorder* make(std::vector<std::string>* log, std::string name) {
    auto* node = new Recorder();
    node->log = log;
    node->setName(std::move(name));
    node->autorelease();
    return node;
  }
  void onEnter() override {
    log->push_back("enter " + getName());
    Node::onEnter();
  }
  void onExit() override {
    log->push_back("exit " + getName());
    Node::onExit();
  }
  void cleanup() override {
    log->push_back("cleanup " + getName());
    Node::cleanup();
  }
  std::vector<std::string>* log = nullptr;
};

std::vector<std::string> names(Node* parent) {
  std::vector<std::string> result;
  for (Node* child : parent->getChildren()) result.push_back(child->getName());
  return result;
}

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
  Node* parent = Node::create();
  // Only the first pair spells out its type; the list's element type is deduced from it. "a" and
  // "c" share z 1 to show that ties keep the order of arrival.
  for (auto [name, z] : {std::pair{"a", 1}, {"b", -1}, {"c", 1}, {"d", 0}}) {
    Node* child = Node::create();
    child->setName(name);
    parent->addChild(child, z);
  }
  EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "a", "c"}));
  // Raising "a" from 1 to 2 moves it behind "c", without removing and adding it again.
  parent->getChildByName("a")->setLocalZOrder(2);
  EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "d", "c", "a"}));
}

TEST_F(NodeTest, LookupByNameAndTag) {
  Node* root = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  grandchild->setName("deep");
  child->addChild(grandchild, 0, 42);
  root->addChild(child, 0, "child");
  EXPECT_EQ(root->getChildByName("child"), child);
  // The plain lookup stops at direct children; only the descendant search reaches the grandchild.
  EXPECT_EQ(root->getChildByName("deep"), nullptr);
  EXPECT_EQ(root->findDescendantByName("deep"), grandchild);
  EXPECT_EQ(child->getChildByTag(42), grandchild);
}

TEST_F(NodeTest, WorldTransformAndSpaceConversions) {
  Node* parent = Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  Node* child = Node::create();
  child->setContentSize({10, 20});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(10, 10);
  child->setRotation(90);  // clockwise
  parent->addChild(child);
  // The child's centre sits at its position in the parent.
  Vec2 centre = child->convertToWorldSpace({5, 10});
  // The anchor (5, 10) lands on the child's position (10, 10), which the parent doubles and
  // shifts: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70.
  EXPECT_NEAR(centre.x, 120, 1e-4);
  EXPECT_NEAR(centre.y, 70, 1e-4);
  // Local +x turns to world -y under a clockwise quarter turn.
  Vec2 right = child->convertToWorldSpace({10, 10});
  // This point is 5 to the right of the centre. The turn sends it 5 down and the scale makes that
  // 10, so y is 70 - 10 = 60.
  EXPECT_NEAR(right.x, 120, 1e-4);
  EXPECT_NEAR(right.y, 60, 1e-4);
  Vec2 back = child->convertToNodeSpace(right);
  EXPECT_NEAR(back.x, 10, 1e-4);
  EXPECT_NEAR(back.y, 10, 1e-4);
  reef::Rect box = child->getWorldBoundingBox();
  // The quarter turn makes the 10 x 20 box 20 x 10, and the parent's scale doubles it to 40 x 20.
  EXPECT_NEAR(box.size.width, 40, 1e-3);
  EXPECT_NEAR(box.size.height, 20, 1e-3);
}

TEST_F(NodeTest, OpacityAndColourCascade) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  child->setOpacity(128);
  parent->setOpacity(128);
  // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setColor({255, 0, 128});
  EXPECT_EQ(child->getDisplayedColor(), reef::Color3B::WHITE);  // colour cascades only when asked
  parent->setCascadeColorEnabled(true);
  EXPECT_EQ(child->getDisplayedColor(), (reef::Color3B{255, 0, 128}));
  parent->setCascadeOpacityEnabled(false);
  // The child's own opacity was never overwritten, so it shows again once the cascade is off.
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, EnterExitAndCleanupFollowTheRunningScene) {
  std::vector<std::string> log;
  reef::Scene* scene = reef::Scene::create();
  Recorder* parent = Recorder::make(&log, "p");
  parent->addChild(Recorder::make(&log, "c"));
  scene->addChild(parent);
  reef::Director::instance().runWithScene(scene);
  // Nothing was logged while the tree was being built; entering happens inside runWithScene,
  // without waiting for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"enter p", "enter c"}));
  EXPECT_TRUE(parent->isRunning());
  log.clear();
  // This reference keeps the parent alive while no scene holds it. It can go once the scene has
  // the node again.
  parent->retain();
  parent->removeFromParent(false);
  EXPECT_EQ(log, (std::vector<std::string>{"exit p", "exit c"}));
  scene->addChild(parent);
  parent->release();
  log.clear();
  parent->removeFromParent(true);
  // The whole subtree exits before any of it is cleaned up.
  EXPECT_EQ(log, (std::vector<std::string>{"exit p", "exit c", "cleanup p", "cleanup c"}));
}

TEST_F(NodeTest, CallbacksRunOnlyWhileRunning) {
  reef::Scene* scene = reef::Scene::create();
  Node* node = Node::create();
  int runs = 0;
  node->schedule([&](float) { ++runs; }, "tick");
  scene->addChild(node);
  reef::Director& director = reef::Director::instance();
  director.mainLoop(1.0f / 60);
  EXPECT_EQ(runs, 0);  // not in a running scene yet
  director.runWithScene(scene);
  director.mainLoop(1.0f / 60);
  EXPECT_EQ(runs, 1);
  node->retain();
  // Removing without cleanup only suspends the callback, so it resumes when the node is added
  // back. The removal with cleanup further down drops it.
  node->removeFromParent(false);
  director.mainLoop(1.0f / 60);
  EXPECT_EQ(runs, 1);
  scene->addChild(node);
  node->release();
  director.mainLoop(1.0f / 60);
  EXPECT_EQ(runs, 2);
  node->removeFromParent(true);
  director.mainLoop(1.0f / 60);
  EXPECT_EQ(runs, 2);
}

TEST_F(NodeTest, ReplacingASceneReleasesTheOldOneAtTheEndOfTheFrame) {
  reef::Director& director = reef::Director::instance();
  struct Tracked : reef::Scene {
    ~Tracked() override { *destroyed = true; }
    bool* destroyed = nullptr;
  };
  bool destroyed = false;
  auto* first = new Tracked();
  // Built with new, not create, so init and autorelease have to be called by hand.
  first->init();
  first->destroyed = &destroyed;
  first->autorelease();
  director.runWithScene(first);
  director.endFrame();
  reef::Scene* second = reef::Scene::create();
  director.replaceScene(second);
  // replaceScene only queues the change. The old scene stays current until the next mainLoop, so
  // code still running in it is not cut off.
  EXPECT_EQ(director.getRunningScene(), first);
  director.mainLoop(1.0f / 60);
  director.endFrame();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(director.getRunningScene(), second);
}

}  // namespace
