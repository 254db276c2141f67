// The scene-graph node: a transform, children ordered by z then arrival,
// cascaded opacity and colour, and the entry points into the scheduler, the
// action manager and the event dispatcher.
//
// Local space has its origin at the bottom-left of the content box; the
// anchor point (normalised) is the point that sits at `position` in the
// parent and about which the node scales and rotates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "base/Ref.h"

namespace reef {

class Action;
class NodeDescription;
class Renderer;
class Scene;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  virtual bool init();
  ~Node() override;

  // Children. Adding retains the child; removing releases it.
  virtual void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag);
  void addChild(Node* child, int localZOrder, const std::string& name);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(const std::string& name, bool cleanup = true);
  virtual void removeAllChildren(bool cleanup = true);
  void removeFromParent(bool cleanup = true);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Depth-first search of the whole subtree (not this node itself).
  Node* findDescendantByName(const std::string& name) const;
  // Children in drawing order (z, then arrival).
  const std::vector<Node*>& getChildren();
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  Scene* getScene();
  // Moves on whenever any node gains or loses a child, changes its z order
  // or its visibility: what depends on the trees' order (the event
  // dispatcher's listener order) is rebuilt only then.
  static uint64_t graphRevision();

  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZOrder_; }
  void setTag(int tag) { tag_ = tag; }
  int getTag() const { return tag_; }
  void setName(const std::string& name) { name_ = name; }
  const std::string& getName() const { return name_; }

  // Transform.
  virtual void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getPosition() const { return position_; }
  void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
  void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const;
  virtual void setContentSize(Size size);
  Size getContentSize() const { return contentSize_; }
  void setScale(float scale);
  void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX);
  virtual void setScaleY(float scaleY);
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  // Whether the anchor is also the origin of the local space (layers and scenes).
  void setIgnoreAnchorPointForPosition(bool ignore);

  Mat4 getNodeToParentTransform() const;
  Mat4 getNodeToWorldTransform() const;
  Mat4 getWorldToNodeTransform() const;
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The content box in the parent's space.
  Rect getBoundingBox() const;
  // The content box's axis-aligned bounds in world space.
  Rect getWorldBoundingBox() const;

  // Appearance.
  virtual void setVisible(bool visible);
  bool isVisible() const { return visible_; }
  // Visible itself and through all ancestors.
  bool isVisibleInTree() const;
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return realOpacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(Color3B color);
  Color3B getColor() const { return realColor_; }
  Color3B getDisplayedColor() const { return displayedColor_; }
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(Color3B parentColor);

  // Lifecycle: onEnter when the node joins a running scene, onExit when it
  // leaves; cleanup stops its actions, callbacks and listeners for good.
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish() {}
  virtual void onExit();
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // Actions.
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // Scheduling; callbacks run only while the node is running and not paused.
  using SchedulerCallback = std::function<void(float dt)>;
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float dt) {}
  // Repeats `repeat` more times after the first call (kRepeatForever to never stop).
  void schedule(SchedulerCallback callback, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  // Pauses this node's callbacks, actions and event listeners (not its children's).
  void pause();
  void resume();

  // Drawing.
  virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags);
  virtual void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {}

  // A free slot for the game's own data; not owned.
  void setUserData(void* data) { userData_ = data; }
  void* getUserData() const { return userData_; }
  // An owned (retained) object for the game's own data.
  void setUserObject(Ref* object);
  Ref* getUserObject() const { return userObject_; }

  // A human-readable type name and the type's own fields, for the automation driver's dump.
  virtual const char* typeName() const { return "Node"; }
  virtual void describe(NodeDescription& description) const {}

 protected:
  Node();
  void sortChildrenIfNeeded();
  void markTransformDirty() { transformDirty_ = true; }

  std::vector<Node*> children_;

 private:
  void detachChild(Node* child, size_t index, bool cleanup);

  Node* parent_ = nullptr;
  int localZOrder_ = 0;
  uint64_t orderOfArrival_ = 0;
  int tag_ = kInvalidTag;
  std::string name_;
  bool childrenNeedSorting_ = false;

  Vec2 position_;
  Vec2 anchorPoint_;
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchorPointForPosition_ = false;
  mutable Mat4 transform_;
  mutable bool transformDirty_ = true;

  bool visible_ = true;
  uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
  Color3B realColor_, displayedColor_;
  bool cascadeOpacity_ = true, cascadeColor_ = false;

  bool running_ = false;
  void* userData_ = nullptr;
  Ref* userObject_ = nullptr;
};

}  // namespace reef
