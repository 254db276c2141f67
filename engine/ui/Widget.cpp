/*
 * Implements the touch handling, look, renderer nodes and cloning that UI widgets share. A touch
 * comes in through the listener set up by ensureListener, is tested against the content boxes, and
 * goes first to the widget ancestors and then to the widget's own handler. The pressed_ flag ties
 * the phases together: it is set at Began, and once it is cleared the handler hears no more of
 * that touch, though the ancestors still do. Changes of look end in the onPressStateChanged hook,
 * and clone() builds a copy by way of virtual steps that subclasses fill in.
 */
#include "ui/Widget.h"

#include <cmath>
#include <typeinfo>

#include "input/Event.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scene/Director.h"

namespace reef::ui {
namespace {

// The content box of a node contains a world point. A node scaled to nothing
// (a popup growing from scale 0) contains no point.
bool boxContainsWorldPoint(const Node* node, Vec2 worldPoint) {
  const Mat4 world = node->getNodeToWorldTransform();
  // The determinant of the x and y part says how much the transform scales areas; a scale of 0.5
  // both ways gives 0.25. Near zero there is no usable inverse, so the test stops before asking
  // for one.
  const float determinant = world.m[0] * world.m[5] - world.m[4] * world.m[1];
  if (std::fabs(determinant) < 1e-12f) return false;
  // Bringing the point into the node's own space lets a plain rectangle test handle rotation and
  // scale. Points on the edges count as inside.
  const Vec2 local = world.inverse().transformPoint(worldPoint);
  const Size size = node->getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

void copyNodeProperties(Node* copy, const Node* model) {
  copy->setName(model->getName());
  copy->setTag(model->getTag());
  copy->setAnchorPoint(model->getAnchorPoint());
  copy->setPosition(model->getPosition());
  // On a widget this runs the override, so onSizeChanged fires here, before copySpecialProperties
  // has run.
  copy->setContentSize(model->getContentSize());
  copy->setScaleX(model->getScaleX());
  copy->setScaleY(model->getScaleY());
  copy->setRotation(model->getRotation());
  copy->setVisible(model->isVisible());
  copy->setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
  copy->setCascadeColorEnabled(model->isCascadeColorEnabled());
  copy->setOpacity(model->getOpacity());
  copy->setColor(model->getColor());
  copy->setLocalZOrder(model->getLocalZOrder());
}

// Widgets and plain containers clone; other kinds are left out.
Node* cloneNode(Node* model) {
  if (auto* widget = dynamic_cast<Widget*>(model)) return widget->clone();
  // The exact type is compared because a cast to Node would also accept its subclasses and turn
  // them into plain nodes.
  if (typeid(*model) != typeid(Node)) return nullptr;
  Node* copy = Node::create();
  copyNodeProperties(copy, model);
  Widget::cloneChildrenInto(copy, model);
  return copy;
}

}  // namespace

// Recursive: the copied child brings its own children along. A child that gives no copy is passed
// over with everything below it.
void Widget::cloneChildrenInto(Node* target, Node* model) {
  for (Node* child : model->getChildren()) {
    if (Node* childCopy = cloneNode(child)) target->addChild(childCopy, child->getLocalZOrder());
  }
}

Widget::Widget() = default;

Widget::~Widget() {
  // Gives back the reference that addRenderer took.
  for (Node* renderer : renderers_) renderer->release();
}

Widget* Widget::create() {
  auto* widget = new Widget();
  return autoreleasedIfInitialized(widget, widget->init());
}

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  // A tinted widget tints its pictures and child widgets (a greyed-out house tints its lock badge).
  setCascadeColorEnabled(true);
  return true;
}

// ---- touches ----

void Widget::setTouchEnabled(bool enabled) {
  if (enabled == touchEnabled_) return;
  touchEnabled_ = enabled;
  if (enabled) {
    ensureListener();
    return;
  }
  // Only the registration goes; the listener object stays and is registered again by
  // ensureListener.
  if (listener_ && listener_->isRegistered()) {
    Director::instance().getEventDispatcher().removeEventListener(listener_.get());
  }
  // Ends the press without calling the handler, unlike cancelPress.
  if (pressed_) {
    pressed_ = false;
    setHighlighted(false);
  }
}

void Widget::setSwallowTouches(bool swallow) {
  // The setting is stored as well, because the listener may not exist yet; ensureListener passes
  // it on.
  swallowTouches_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

// May be called repeatedly: the listener is created once, and it is added to the dispatcher only
// while it is not registered.
void Widget::ensureListener() {
  if (!listener_) {
    listener_ = RefPtr<EventListenerTouchOneByOne>(EventListenerTouchOneByOne::create());
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
  }
  listener_->setSwallowTouches(swallowTouches_);
  if (!listener_->isRegistered()) {
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
  }
}

void Widget::onEnter() {
  Node::onEnter();
  // A clean-up (removal from a parent) drops the registration; entering again restores it.
  if (touchEnabled_) ensureListener();
}

bool Widget::hitTest(Vec2 worldPoint) const { return boxContainsWorldPoint(this, worldPoint); }

// Starts at the parent, so the widget's own box is not tested. The walk goes on past ancestors
// that do not clip, since a clipping one may sit higher up.
bool Widget::isClippingParentContainsPoint(Vec2 worldPoint) const {
  for (const Node* node = getParent(); node; node = node->getParent()) {
    const auto* widget = dynamic_cast<const Widget*>(node);
    if (widget && widget->clipsChildren() && !boxContainsWorldPoint(widget, worldPoint)) return false;
  }
  return true;
}

// Returning false leaves the touch unclaimed, so this widget gets none of its later phases.
bool Widget::onTouchBegan(Touch* touch, Event*) {
  if (!touchEnabled_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
  const Vec2 point = touch->getLocation();
  if (!hitTest(point) || !isClippingParentContainsPoint(point)) return false;
  // A callback may drop the last other reference to this widget, and members are still read
  // afterwards. The local reference keeps it alive until the method returns.
  RefPtr<Widget> keepAlive(this);
  touchBeganPosition_ = touchMovePosition_ = point;
  pressed_ = true;
  setHighlighted(true);
  propagateTouchEvent(TouchEventType::Began, touch);
  // An ancestor may have called cancelPress while it was being told. The handler has then already
  // had Cancelled and must not get Began after it.
  if (pressed_) dispatchTouchEvent(TouchEventType::Began);
  return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
  RefPtr<Widget> keepAlive(this);
  const Vec2 point = touch->getLocation();
  touchMovePosition_ = point;
  // The look follows the finger while the press itself goes on: sliding off removes the highlight,
  // sliding back restores it.
  if (pressed_) setHighlighted(hitTest(point) && isClippingParentContainsPoint(point));
  propagateTouchEvent(TouchEventType::Moved, touch);
  if (pressed_) dispatchTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
  RefPtr<Widget> keepAlive(this);
  const Vec2 point = touch->getLocation();
  touchEndPosition_ = point;
  // Comes before the pressed_ check so that the ancestors hear the end of a touch even after
  // cancelPress.
  propagateTouchEvent(TouchEventType::Ended, touch);
  if (!pressed_) return;
  // Cleared before the handler runs, so a cancelPress from inside it does nothing and no second
  // end is sent.
  pressed_ = false;
  // Checking enabled_ again turns the release into Cancelled when the widget was disabled during
  // the press.
  const bool inside = enabled_ && hitTest(point) && isClippingParentContainsPoint(point);
  setHighlighted(false);
  if (!inside) {
    dispatchTouchEvent(TouchEventType::Cancelled);
    return;
  }
  dispatchTouchEvent(TouchEventType::Ended);
  if (clickCallback_) {
    // The copy keeps the function alive if the handler sets another one while it runs. It is taken
    // after Ended, so a click handler changed there already counts.
    ClickCallback callback = clickCallback_;
    callback(this);
  }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
  RefPtr<Widget> keepAlive(this);
  touchEndPosition_ = touch->getLocation();
  propagateTouchEvent(TouchEventType::Cancelled, touch);
  if (!pressed_) return;
  pressed_ = false;
  setHighlighted(false);
  dispatchTouchEvent(TouchEventType::Cancelled);
}

// Does nothing without a press, so it may be called at any time, for instance by an ancestor
// during interceptTouchEvent.
void Widget::cancelPress() {
  if (!pressed_) return;
  RefPtr<Widget> keepAlive(this);
  pressed_ = false;
  setHighlighted(false);
  dispatchTouchEvent(TouchEventType::Cancelled);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
  if (!touchCallback_) return;
  // The handler may replace itself.
  TouchCallback callback = touchCallback_;
  callback(this, type);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
  if (!propagateTouchEvents_) return;
  // Plain nodes in between are skipped; the nearest widget takes over from there.
  for (Node* node = getParent(); node; node = node->getParent()) {
    if (auto* widget = dynamic_cast<Widget*>(node)) {
      widget->interceptTouchEvent(type, this, touch);
      return;
    }
  }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // The flag also stops phases that come from descendants, not only the widget's own. The sender
  // stays the widget that was touched, however far up the phase travels.
  if (!propagateTouchEvents_) return;
  for (Node* node = getParent(); node; node = node->getParent()) {
    if (auto* widget = dynamic_cast<Widget*>(node)) {
      widget->interceptTouchEvent(type, sender, touch);
      return;
    }
  }
}

// ---- state ----

void Widget::setEnabled(bool enabled) {
  enabled_ = enabled;
  setBright(enabled);
}

void Widget::setBright(bool bright) {
  // The hook runs only on a real change, so repeated calls cost no refresh.
  if (bright_ == bright) return;
  bright_ = bright;
  onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  onPressStateChanged();
}

Vec2 Widget::getWorldPosition() const { return convertToWorldSpace(getAnchorPointInPoints()); }

void Widget::setContentSize(Size size) {
  // The base stores the size first, so the hook sees the new one. It runs even when the size is
  // unchanged.
  Node::setContentSize(size);
  onSizeChanged();
}

// ---- renderers ----

void Widget::addRenderer(Node* renderer) {
  if (!renderer) return;
  renderer->retain();
  renderers_.push_back(renderer);
  // Opacity and colour are otherwise handed on only when they change, so a new renderer is brought
  // up to date here.
  renderer->updateDisplayedOpacity(getDisplayedOpacity());
  renderer->updateDisplayedColor(getDisplayedColor());
}

void Widget::removeRenderer(Node* renderer) {
  for (auto it = renderers_.begin(); it != renderers_.end(); ++it) {
    if (*it == renderer) {
      // Release follows only when the node was found, so an unknown one does not lose a reference
      // it never got here.
      renderers_.erase(it);
      renderer->release();
      return;
    }
  }
}

void Widget::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The base works out the widget's own displayed value first, and the renderers then get that
  // result, not the parent's.
  Node::updateDisplayedOpacity(parentOpacity);
  for (Node* renderer : renderers_) renderer->updateDisplayedOpacity(getDisplayedOpacity());
}

void Widget::updateDisplayedColor(Color3B parentColor) {
  Node::updateDisplayedColor(parentColor);
  for (Node* renderer : renderers_) renderer->updateDisplayedColor(getDisplayedColor());
}

void Widget::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
  // Renderers are not children, so they are visited here with the widget's own transform.
  for (Node* node : renderers_) node->visit(renderer, transform, flags);
}

// ---- clone ----

Widget* Widget::clone() const {
  Widget* copy = createCloneInstance();
  if (!copy) return nullptr;
  // Properties come before children, so a subclass can prepare what its children go into.
  copy->copyProperties(this);
  copy->copyClonedChildren(this);
  return copy;
}

// A subclass that does not override this clones into a plain Widget.
Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copyProperties(const Widget* model) {
  copyNodeProperties(this, model);
  actionTag_ = model->actionTag_;
  enabled_ = model->enabled_;
  bright_ = model->bright_;
  swallowTouches_ = model->swallowTouches_;
  propagateTouchEvents_ = model->propagateTouchEvents_;
  touchCallback_ = model->touchCallback_;
  clickCallback_ = model->clickCallback_;
  // Goes through the setter, not the field, so that the copy registers a listener of its own.
  setTouchEnabled(model->touchEnabled_);
  copySpecialProperties(model);
  // bright_ was written directly above, so the hook has to be called by hand, after the subclass
  // has its own properties. The highlight and press are not copied: a clone starts unpressed.
  onPressStateChanged();
}

void Widget::copyClonedChildren(const Widget* model) { cloneChildrenInto(this, const_cast<Widget*>(model)); }

}  // namespace reef::ui
