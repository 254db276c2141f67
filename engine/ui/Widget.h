// The base of every UI widget (namespace reef::ui): a node that can take
// touches and that shows its pictures and text through renderer nodes of its
// own.
//
// Touches: a touch-enabled widget registers a one-by-one touch listener with
// the scene-graph priority of itself, so the front-most widget under a finger
// gets the touch first. The handler sees
//   Began      the finger went down on the widget (hit test below),
//   Moved      the finger moved (wherever it is),
//   Ended      the finger was lifted on the widget (a click),
//   Cancelled  the finger was lifted off it, the dispatcher cancelled the
//              touch, or a scroll view took the touch over for a drag.
// The hit test is the widget's content box in world space (rotation and scale
// included), and the point must lie inside every clipping ancestor. Every
// phase is also passed to the nearest widget ancestor (interceptTouchEvent),
// which lets a scroll view drag while its children still receive taps.
//
// Renderers: pictures and labels are nodes owned by the widget but kept out
// of its children, so that game code may add, look up and remove children
// freely. They are drawn in the widget's own slot of the drawing order
// (after children with a negative z-order, before the others) and follow
// the widget's displayed opacity and colour.
//
// Widgets clone deeply (clone()): properties, touch settings and handlers,
// and every widget child; listener registrations are the clone's own.
#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "input/EventListener.h"
#include "scene/Node.h"

namespace reef {
class Touch;
class Event;
}  // namespace reef

namespace reef::ui {

// Where a picture comes from: a file (through FileUtils' search paths) or a
// named frame of the sprite-frame cache.
enum class TextureResType { File, Frame };

class Widget : public Node {
 public:
  enum class TouchEventType { Began, Moved, Ended, Cancelled };
  using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Ref* sender)>;

  static Widget* create();
  bool init() override;
  ~Widget() override;

  // ---- touches ----
  void setTouchEnabled(bool enabled);
  bool isTouchEnabled() const { return touchEnabled_; }
  // Swallowing (the default) keeps a claimed touch from the listeners behind.
  void setSwallowTouches(bool swallow);
  bool isSwallowTouches() const { return swallowTouches_; }
  // Whether touch phases are passed on to the widget ancestors (default true).
  void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
  bool isPropagateTouchEvents() const { return propagateTouchEvents_; }
  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  // Called after Ended, i.e. for a release on the widget.
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  // The world point lies on the content box and inside every clipping ancestor.
  virtual bool hitTest(Vec2 worldPoint) const;
  bool isClippingParentContainsPoint(Vec2 worldPoint) const;
  // Design-space points of the current or last touch.
  Vec2 getTouchBeganPosition() const { return touchBeganPosition_; }
  Vec2 getTouchMovePosition() const { return touchMovePosition_; }
  Vec2 getTouchEndPosition() const { return touchEndPosition_; }
  // Ends the press in progress: the handler gets Cancelled now and no more
  // phases of this touch (the ancestors still do).
  void cancelPress();
  bool isPressed() const { return pressed_; }

  // ---- state ----
  // A disabled widget takes no touches and shows its disabled look.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Bright false is the disabled look.
  void setBright(bool bright);
  bool isBright() const { return bright_; }
  // The pressed look; set while a finger is down on the widget.
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // The layout file's id for timeline tracks.
  void setActionTag(int tag) { actionTag_ = tag; }
  int getActionTag() const { return actionTag_; }
  // The world position of the anchor point.
  Vec2 getWorldPosition() const;

  // The natural size of the widget's picture or text (its content size when
  // it has none).
  virtual Size getVirtualRendererSize() const { return getContentSize(); }
  void setContentSize(Size size) override;

  // A deep copy: the widget's properties, touch settings and handlers and its
  // widget children (and plain Node containers). Other kinds of children
  // (particles, skeletons, sprites added by code) are not copied.
  Widget* clone() const;
  // Adds to `target` a clone of every child of `model` that clone() copies.
  static void cloneChildrenInto(Node* target, Node* model);

  // Receives the touch phases of a descendant widget (sender). The base passes
  // them on to its own widget ancestor.
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  // Clipping layouts cut off their children's drawing and hit tests.
  virtual bool clipsChildren() const { return false; }

  void onEnter() override;
  void updateDisplayedOpacity(uint8_t parentOpacity) override;
  void updateDisplayedColor(Color3B parentColor) override;
  void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;
  const char* typeName() const override { return "Widget"; }

 protected:
  Widget();

  virtual bool onTouchBegan(Touch* touch, Event* event);
  virtual void onTouchMoved(Touch* touch, Event* event);
  virtual void onTouchEnded(Touch* touch, Event* event);
  virtual void onTouchCancelled(Touch* touch, Event* event);
  void propagateTouchEvent(TouchEventType type, Touch* touch);

  // Clone support: a fresh, initialised (autoreleased) widget of the same
  // kind, the kind's own properties, and the children.
  virtual Widget* createCloneInstance() const;
  virtual void copySpecialProperties(const Widget* model) {}
  virtual void copyClonedChildren(const Widget* model);
  void copyProperties(const Widget* model);

  // Hooks for the kinds.
  virtual void onSizeChanged() {}
  virtual void onPressStateChanged() {}

  // Renderer nodes (see the header comment). Retained; drawn in order.
  void addRenderer(Node* renderer);
  void removeRenderer(Node* renderer);
  const std::vector<Node*>& renderers() const { return renderers_; }

 private:
  void ensureListener();
  void dispatchTouchEvent(TouchEventType type);

  bool touchEnabled_ = false;
  bool swallowTouches_ = true;
  bool propagateTouchEvents_ = true;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool pressed_ = false;
  int actionTag_ = 0;
  RefPtr<EventListenerTouchOneByOne> listener_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
  std::vector<Node*> renderers_;
};

}  // namespace reef::ui
