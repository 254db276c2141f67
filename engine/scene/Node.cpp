/*
 * Keeps the scene tree: each parent holds one reference to each child, and children point back
 * without holding one. Entering and leaving the running scene walks down the tree, resuming or
 * pausing each node's callbacks, actions and listeners, which live in the Director's managers
 * under the node's address. Opacity and colour are pushed down as they change, while world
 * transforms are worked out on demand from cached local ones. Drawing order is sorted late, when a
 * visit or getChildren needs it.
 */
#include "scene/Node.h"

#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"

namespace reef {
namespace {

// One counter for all nodes, raised when a child is added or detached and when a z-order or
// visibility really changes. Moves, scaling, opacity and colour leave it alone, so an unchanged
// value says nothing about those.
uint64_t graphRevisionCounter = 0;

// Numbers start at 1 and never repeat, so no two added children compare equal in the sort.
uint64_t nextOrderOfArrival() {
  static uint64_t counter = 0;
  return ++counter;
}

const std::string kUpdateKey = "__update";

}  // namespace

Node::Node() = default;

// The node comes back autoreleased: unless it is added to a parent or retained, it goes when the
// pool drains, which Director::endFrame does.
Node* Node::create() {
  auto* node = new Node();
  return autoreleasedIfInitialized(node, node->init());
}

bool Node::init() { return true; }

Node::~Node() {
  for (Node* child : children_) {
    // A child retained elsewhere outlives this node, so its back pointer is cleared before the
    // release.
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  if (userObject_) userObject_->release();
  // Nothing may call back into a destroyed node.
  Director& director = Director::instance();
  director.getScheduler().unscheduleAllForTarget(this);
  director.getActionManager().forgetTarget(this);
  director.getEventDispatcher().removeEventListenersForTarget(this);
}

// Links the child fully before its onEnter runs, so that hook already sees its parent, z-order,
// tag and displayed colour. Under a parent that is not running the child just waits for the
// parent's own onEnter.
void Node::addChild(Node* child, int localZOrder, int tag) {
  if (!child) {
    REEF_LOG_ERROR("addChild: the child is null");
    return;
  }
  // A child is never moved from one parent to another by adding it; it has to be removed from the
  // first one before.
  if (child->parent_) {
    REEF_LOG_ERROR("addChild: the child already has a parent");
    return;
  }
  child->retain();
  child->parent_ = this;
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival();
  // kInvalidTag means no tag was given, and the child keeps the one it has.
  if (tag != kInvalidTag) child->tag_ = tag;
  children_.push_back(child);
  childrenNeedSorting_ = true;
  ++graphRevisionCounter;
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
  // Named before it is added, so an onEnter triggered by the add can already read the name.
  if (child) child->setName(name);
  addChild(child, localZOrder, kInvalidTag);
}

// The index must still be the child's place after its exit and clean-up hooks, because the erase
// comes after them. Both hooks run while the child is still linked to its parent.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
  // Keep the child alive through its exit and clean-up hooks.
  child->retain();
  if (child->running_) child->onExit();
  // Without cleanup the child's actions and callbacks stay registered, paused by onExit, and
  // resume when it is added to a running parent again.
  if (cleanup) child->cleanup();
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  ++graphRevisionCounter;
  child->parent_ = nullptr;
  // Two releases: one for the parent's reference from addChild, one for the retain above. The
  // child may be destroyed by the second.
  child->release();
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
  if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// Working from the back keeps the index right and spares the erase from shifting the other
// children.
void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// The parent may hold the last reference, so the node must not be used after this call unless
// someone else retains it.
void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : children_) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

// All direct children are tried before going deeper, then each child's whole subtree in turn. So a
// match three levels down under the first child wins over one two levels down under the second.
Node* Node::findDescendantByName(const std::string& name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  for (Node* child : children_) {
    if (Node* found = child->findDescendantByName(name)) return found;
  }
  return nullptr;
}

// The reference is to the live list: adding or removing children while iterating over it
// invalidates the iteration.
const std::vector<Node*>& Node::getChildren() {
  sortChildrenIfNeeded();
  return children_;
}

// Climbs to the root, and gives null when that root is not a Scene, as in a tree not yet added to
// one.
Scene* Node::getScene() {
  Node* node = this;
  while (node->parent_) node = node->parent_;
  return dynamic_cast<Scene*>(node);
}

void Node::setLocalZOrder(int z) {
  if (localZOrder_ == z) return;
  localZOrder_ = z;
  if (parent_) parent_->childrenNeedSorting_ = true;
  ++graphRevisionCounter;
}

void Node::setVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  ++graphRevisionCounter;
}

uint64_t Node::graphRevision() { return graphRevisionCounter; }

void Node::sortChildrenIfNeeded() {
  if (!childrenNeedSorting_) return;
  // Arrival order breaks every tie, so a plain sort gives the stable order
  // without the temporary buffer that stable_sort allocates.
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    // For example, children with (z, arrival) of (0, 5), (-1, 7) and (0, 3) end up as (-1, 7), (0,
    // 3), (0, 5).
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenNeedSorting_ = false;
}

// Only this node's cached transform goes stale. Descendants need no mark, since no world transform
// is stored.
void Node::setPosition(Vec2 position) {
  position_ = position;
  transformDirty_ = true;
}

void Node::setAnchorPoint(Vec2 anchor) {
  anchorPoint_ = anchor;
  transformDirty_ = true;
}

Vec2 Node::getAnchorPointInPoints() const {
  return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
  contentSize_ = size;
  // The anchor is a fraction of the size, so a new size shifts the origin: anchor 0.5 on a width
  // of 200 is 100 points, on 300 it is 150.
  transformDirty_ = true;
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
  setScaleX(scaleX);
  setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
  scaleX_ = scaleX;
  transformDirty_ = true;
}

void Node::setScaleY(float scaleY) {
  scaleY_ = scaleY;
  transformDirty_ = true;
}

void Node::setRotation(float degrees) {
  rotation_ = degrees;
  transformDirty_ = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  ignoreAnchorPointForPosition_ = ignore;
  transformDirty_ = true;
}

Mat4 Node::getNodeToParentTransform() const {
  if (transformDirty_) {
    // parent <- translate(position) * rotate * scale * translate(-anchor)
    const Vec2 anchor = getAnchorPointInPoints();
    // The rightmost factor acts on a point first. With position (300, 200), size 100 x 50, anchor
    // (0.5, 0.5) and scale 2, the corner (0, 0) goes to (-50, -25), then (-100, -50), then (200,
    // 150).
    Mat4 t = Mat4::translation(position_.x, position_.y);
    if (rotation_ != 0) t = t * Mat4::rotationZ(rotation_);
    if (scaleX_ != 1 || scaleY_ != 1) t = t * Mat4::scale(scaleX_, scaleY_);
    // When the anchor is ignored, the position places the node's (0, 0) corner, and rotation and
    // scale turn about that corner too.
    if (!ignoreAnchorPointForPosition_ && (anchor.x != 0 || anchor.y != 0)) {
      t = t * Mat4::translation(-anchor.x, -anchor.y);
    }
    transform_ = t;
    transformDirty_ = false;
  }
  return transform_;
}

Mat4 Node::getNodeToWorldTransform() const {
  Mat4 t = getNodeToParentTransform();
  // Each ancestor multiplies from the left, so its transform applies after those below it. The
  // chain is walked again on every call.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
  return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
  return getNodeToWorldTransform().transformPoint(nodePoint);
}

namespace {

// The upright box around the transformed rectangle. All four corners count, because rotation or a
// negative scale can make any of them the extreme: 100 x 50 turned by 90 degrees gives 50 x 100.
Rect transformedBounds(const Mat4& t, Size size) {
  const Vec2 corners[] = {t.transformPoint({0, 0}), t.transformPoint({size.width, 0}),
                          t.transformPoint({0, size.height}), t.transformPoint({size.width, size.height})};
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Rect Node::getBoundingBox() const { return transformedBounds(getNodeToParentTransform(), contentSize_); }

Rect Node::getWorldBoundingBox() const { return transformedBounds(getNodeToWorldTransform(), contentSize_); }

bool Node::isVisibleInTree() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (!n->visible_) return false;
  }
  return true;
}

// The node's own opacity is kept apart from the displayed one, so a parent can fade out and back
// without the child losing its value.
void Node::setOpacity(uint8_t opacity) {
  realOpacity_ = opacity;
  updateDisplayedOpacity(parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // 255 is neutral and the division rounds down: an own opacity of 128 under a parent showing 128
  // gives 16384 / 255 = 64.
  displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
  for (Node* child : children_) child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
}

void Node::setColor(Color3B color) {
  realColor_ = color;
  updateDisplayedColor(parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE);
}

// The same scheme as opacity, channel by channel, with white as the neutral parent colour.
void Node::updateDisplayedColor(Color3B parentColor) {
  displayedColor_ = {static_cast<uint8_t>(realColor_.r * parentColor.r / 255),
                     static_cast<uint8_t>(realColor_.g * parentColor.g / 255),
                     static_cast<uint8_t>(realColor_.b * parentColor.b / 255)};
  for (Node* child : children_) child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
}

// The node's own displayed opacity does not depend on this flag, so just the children are
// refreshed.
void Node::setCascadeOpacityEnabled(bool enabled) {
  cascadeOpacity_ = enabled;
  for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
  cascadeColor_ = enabled;
  for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

void Node::onEnter() {
  // Set before the children enter, so a child added from one of their hooks is entered by addChild
  // itself.
  running_ = true;
  resume();
  // A child may remove siblings from its onEnter; walk a retained copy.
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) child->retain();
  for (Node* child : snapshot) {
    // Skips children that an earlier sibling's hook has removed, or that are already running, so
    // none enters twice.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
  for (Node* child : snapshot) child->release();
}

void Node::onExit() {
  pause();
  // Cleared before the children exit, so a node added from their hooks is not entered under a
  // parent that is leaving.
  running_ = false;
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) child->retain();
  for (Node* child : snapshot) {
    if (child->parent_ == this && child->running_) child->onExit();
  }
  for (Node* child : snapshot) child->release();
}

// Unlike onExit, which pauses, this drops the actions, callbacks and listeners of the whole
// subtree, so a later onEnter has nothing of them to resume.
void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  Director::instance().getEventDispatcher().removeEventListenersForTarget(this);
  std::vector<Node*> snapshot = children_;
  for (Node* child : snapshot) child->retain();
  for (Node* child : snapshot) child->cleanup();
  for (Node* child : snapshot) child->release();
}

Action* Node::runAction(Action* action) {
  if (!action) {
    REEF_LOG_ERROR("runAction: the action is null");
    return nullptr;
  }
  // Started on a node that is not running, the action is added paused, and the resume in onEnter
  // sets it going.
  Director::instance().getActionManager().addAction(action, this, !running_);
  return action;
}

void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
  return Director::instance().getActionManager().getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
  return Director::instance().getActionManager().numberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() {
  // The callback holds a bare pointer to the node, which is why the destructor unschedules
  // everything for this target.
  schedule([this](float dt) { update(dt); }, kUpdateKey, 0, kRepeatForever, 0);
}

void Node::unscheduleUpdate() { unschedule(kUpdateKey); }

void Node::schedule(SchedulerCallback callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
  Director::instance().getScheduler().schedule(std::move(callback), this, key, interval, repeat, delay,
                                               !running_);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
  schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) { Director::instance().getScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
  return Director::instance().getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::instance().getScheduler().unscheduleAllForTarget(this); }

// Affects this node alone; onExit and onEnter are what carry pausing and resuming down to the
// children.
void Node::pause() {
  Director& director = Director::instance();
  director.getScheduler().pauseTarget(this);
  director.getActionManager().pauseTarget(this);
  director.getEventDispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
  Director& director = Director::instance();
  director.getScheduler().resumeTarget(this);
  director.getActionManager().resumeTarget(this);
  director.getEventDispatcher().resumeEventListenersForTarget(this);
}

// A hidden node skips its whole subtree. Children with negative z are drawn behind their parent
// and the rest in front: with z of -1, 0 and 2 the order is -1, the node itself, 0, 2.
void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  if (!visible_) return;
  const Mat4 world = parentTransform * getNodeToParentTransform();
  sortChildrenIfNeeded();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i) {
    children_[i]->visit(renderer, world, parentFlags);
  }
  draw(renderer, world, parentFlags);
  for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, parentFlags);
}

void Node::setUserObject(Ref* object) {
  // Retained before the old one is released, so setting the same object again cannot destroy it in
  // between. Null just clears the slot.
  if (object) object->retain();
  if (userObject_) userObject_->release();
  userObject_ = object;
}

}  // namespace reef
