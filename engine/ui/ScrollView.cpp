/*
 * Scrolls by moving one inner container, which holds the content, under a clipped view. Its
 * position runs from minPosition, where the top and right ends show, to zero, where the bottom and
 * left ends show. Touches on the view and those passed up from child widgets meet in handlePress,
 * handleMove and handleRelease, which drag the container or choose a motion; tick then advances
 * that motion frame by frame. Position changes go through moveContainer, which sends the events.
 * Listeners may start or stop motions from inside an event, so the steps look at motion_ again
 * after moving. A gesture lasts from ScrollingBegan to ScrollingEnded and includes the inertia and
 * bounce that follow the finger.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "input/Touch.h"
#include "render/Renderer.h"
#include "render/Vertex.h"
#include "scene/NodeDescription.h"
#include "ui/EasingCurve.h"

namespace reef::ui {
namespace {

// ensureTicking and tick must use the same key, or the step could be scheduled twice or never
// removed.
const std::string kTickKey = "reef.ui.ScrollView.tick";

// Frame times are floats; 30 frames of 1/60 s must finish a 0.5 s scroll.
constexpr double kTimeEpsilon = 1e-5;
// Slack for the tests of whether an end is reached, so rounding does not hide an arrival.
constexpr float kPositionEpsilon = 0.01f;
// Moves within this window before the release set the fling speed.
constexpr double kVelocityWindow = 0.1;
// Below this speed (points per second) a fling comes to rest.
constexpr float kRestSpeed = 20;
// A release slower than this starts no inertia.
constexpr float kMinFlingSpeed = 100;
// Time constants of the speed's exponential decay, inside and beyond the ends.
constexpr float kInertiaDecaySeconds = 0.35f;
constexpr float kOvershootDecaySeconds = 0.04f;
// How far beyond an end a fling may carry the content, as a share of the view.
constexpr float kMaxOvershootShare = 0.2f;
constexpr float kBounceBackSeconds = 0.25f;

constexpr Color3B kScrollBarColor{52, 65, 87};
constexpr uint8_t kScrollBarOpacity = 150;
constexpr float kScrollBarWidth = 6;
constexpr float kScrollBarMargin = 4;
constexpr float kScrollBarMinLength = 24;

float clampPercent(float percent) { return std::clamp(percent, 0.0f, 100.0f); }

// Beyond an end the content follows the finger at half speed; back inside at full speed.
float rubberBand(float position, float move, float low, float high) {
  // With the end at 0, a move of 10 from -4 gives 3: the 4 up to the end count in full and the 6
  // beyond it by half. From 10 the same move gives 15, while a move of -4 gives 6.
  const float target = position + move;
  if (target < low && move < 0) return std::min(position, low) + (target - std::min(position, low)) * 0.5f;
  if (target > high && move > 0) return std::max(position, high) + (target - std::max(position, high)) * 0.5f;
  return target;
}

}  // namespace

ScrollView* ScrollView::create() {
  auto* view = new ScrollView();
  return autoreleasedIfInitialized(view, view->init());
}

bool ScrollView::init() {
  if (!Layout::init()) return false;
  inner_ = Layout::create();
  if (!inner_) return false;
  // The base version is called on purpose: inner_ is already set, so the override would add the
  // container to itself.
  Layout::addChild(inner_, 0, kInvalidTag);
  setClippingEnabled(true);
  setTouchEnabled(true);
  return true;
}

// ---- children ----

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
  // Until init has made the container, children can only go to the view itself.
  if (!inner_) {
    Layout::addChild(child, localZOrder, tag);
    return;
  }
  inner_->addChild(child, localZOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  // The other methods use inner_ without a null test, so it has to stay as long as the view does.
  if (child == inner_) {
    REEF_LOG_ERROR("ScrollView '%s': the inner container cannot be removed", getName().c_str());
    return;
  }
  inner_->removeChild(child, cleanup);
}

// Empties the container but keeps the container itself, which callers never see in the list of
// children.
void ScrollView::removeAllChildren(bool cleanup) { inner_->removeAllChildren(cleanup); }

const std::vector<Node*>& ScrollView::getChildren() { return inner_->getChildren(); }

size_t ScrollView::getChildrenCount() const { return inner_->getChildrenCount(); }

Node* ScrollView::getChildByTag(int tag) const { return inner_->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return inner_->getChildByName(name); }

void ScrollView::removeChildByTag(int tag, bool cleanup) { inner_->removeChildByTag(tag, cleanup); }

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
  inner_->removeChildByName(name, cleanup);
}

// ---- geometry ----

bool ScrollView::scrollsVertically() const {
  return direction_ == Direction::Vertical || direction_ == Direction::Both;
}

bool ScrollView::scrollsHorizontally() const {
  return direction_ == Direction::Horizontal || direction_ == Direction::Both;
}

// Drops the part of a movement along an axis that does not scroll.
Vec2 ScrollView::flatten(Vec2 delta) const {
  return {scrollsHorizontally() ? delta.x : 0, scrollsVertically() ? delta.y : 0};
}

Vec2 ScrollView::minPosition() const {
  const Size view = getContentSize();
  const Size inner = inner_->getContentSize();
  // A view 100 high with content 300 high gives -200. Content that fits gives 0, so both ends fall
  // together and the axis cannot move within bounds.
  return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 position) const {
  const Vec2 low = minPosition();
  // minPosition never exceeds zero, which keeps the lower limit of each clamp at or below the
  // upper one.
  return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

// The way back into bounds, zero when inside. With a lowest y of -200, a y of -210 gives +10, so
// the sign tells which end was passed.
Vec2 ScrollView::outOfBounds(Vec2 position) const { return clampToBounds(position) - position; }

// The four end positions change one axis and keep the current value of the other.
Vec2 ScrollView::topPosition() const { return {inner_->getPositionX(), minPosition().y}; }

Vec2 ScrollView::bottomPosition() const { return {inner_->getPositionX(), 0}; }

Vec2 ScrollView::leftPosition() const { return {0, inner_->getPositionY()}; }

Vec2 ScrollView::rightPosition() const { return {minPosition().x, inner_->getPositionY()}; }

Vec2 ScrollView::verticalPercentPosition(float percent) const {
  // 0 is the top and 100 the bottom: with a lowest y of -200, 25 percent gives -150.
  return {inner_->getPositionX(), minPosition().y * (1 - clampPercent(percent) / 100)};
}

Vec2 ScrollView::horizontalPercentPosition(float percent) const {
  // 0 is the left end, where x is zero, so this axis needs no inversion.
  return {minPosition().x * clampPercent(percent) / 100, inner_->getPositionY()};
}

// Logs and refuses when the view does not scroll along the asked axis; the caller then does
// nothing.
bool ScrollView::checkAxis(bool vertical, const char* operation) const {
  if (vertical ? scrollsVertically() : scrollsHorizontally()) return true;
  REEF_LOG_ERROR("ScrollView '%s': %s on a view that does not scroll %s", getName().c_str(), operation,
                 vertical ? "vertically" : "horizontally");
  return false;
}

void ScrollView::setInnerContainerSize(Size size) {
  const Size view = getContentSize();
  // The container is never smaller than the view in either direction, whatever size is asked for.
  inner_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
  // Every call also returns to the top left corner, so a position has to be set after the size.
  moveContainer({0, minPosition().y}, MoveCause::Jump);
}

Size ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// The position is used as given, without clamping to the bounds.
void ScrollView::setInnerContainerPosition(Vec2 position) { moveContainer(position, MoveCause::Jump); }

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // Grows the container when the view has become larger and, through the same call, goes back to
  // the top left. The test covers size changes before init has made the container.
  if (inner_) setInnerContainerSize(inner_->getContentSize());
}

// ---- jumps and scrolls ----

void ScrollView::jumpToTop() {
  // A jump moves at once, sends ContainerMoved alone and leaves motion_ as it is.
  if (checkAxis(true, "jumpToTop")) moveContainer(topPosition(), MoveCause::Jump);
}

void ScrollView::jumpToBottom() {
  if (checkAxis(true, "jumpToBottom")) moveContainer(bottomPosition(), MoveCause::Jump);
}

void ScrollView::jumpToLeft() {
  if (checkAxis(false, "jumpToLeft")) moveContainer(leftPosition(), MoveCause::Jump);
}

void ScrollView::jumpToRight() {
  if (checkAxis(false, "jumpToRight")) moveContainer(rightPosition(), MoveCause::Jump);
}

void ScrollView::jumpToPercentVertical(float percent) {
  if (checkAxis(true, "jumpToPercentVertical"))
    moveContainer(verticalPercentPosition(percent), MoveCause::Jump);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  if (checkAxis(false, "jumpToPercentHorizontal")) {
    moveContainer(horizontalPercentPosition(percent), MoveCause::Jump);
  }
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
  if (checkAxis(true, "scrollToTop")) startAutoScroll(topPosition(), seconds, attenuated, Motion::Auto);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  if (checkAxis(true, "scrollToBottom")) startAutoScroll(bottomPosition(), seconds, attenuated, Motion::Auto);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
  if (checkAxis(false, "scrollToLeft")) startAutoScroll(leftPosition(), seconds, attenuated, Motion::Auto);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
  if (checkAxis(false, "scrollToRight")) startAutoScroll(rightPosition(), seconds, attenuated, Motion::Auto);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  if (checkAxis(true, "scrollToPercentVertical")) {
    startAutoScroll(verticalPercentPosition(percent), seconds, attenuated, Motion::Auto);
  }
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  if (checkAxis(false, "scrollToPercentHorizontal")) {
    startAutoScroll(horizontalPercentPosition(percent), seconds, attenuated, Motion::Auto);
  }
}

void ScrollView::stopAutoScroll() {
  // Inertia and bounce are left running, and no AutoscrollEnded is sent for the stopped scroll.
  if (motion_ == Motion::Auto) motion_ = Motion::None;
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated, Motion motion) {
  // A gesture without a finger is in its inertia or bounce. The new scroll replaces that motion,
  // which would have ended the gesture, so it is ended here. With a finger down the release still
  // takes care of it.
  if (motion == Motion::Auto && gestureActive_ && !touching_) endGesture();
  motion_ = motion;
  autoStart_ = inner_->getPosition();
  autoTarget_ = target;
  autoElapsed_ = 0;
  autoDuration_ = std::max(0.0f, seconds);
  autoAttenuated_ = attenuated;
  // Without a duration the step arrives within this call, events included, and no frame is needed.
  if (autoDuration_ <= 0) {
    stepAutoScroll(0);
    return;
  }
  ensureTicking();
}

void ScrollView::startBounceBack() {
  const Vec2 beyond = outOfBounds(inner_->getPosition());
  // Beyond the top end the container sits below its top position (y too small).
  if (beyond.y > 0) dispatchEvent(EventType::BounceTop);
  // For x the signs are the other way round: a negative value means the container sits right of
  // its left end, which leaves a gap at the left.
  if (beyond.y < 0) dispatchEvent(EventType::BounceBottom);
  if (beyond.x < 0) dispatchEvent(EventType::BounceLeft);
  if (beyond.x > 0) dispatchEvent(EventType::BounceRight);
  // The position is read again because a listener of the bounce events may have moved the
  // container.
  startAutoScroll(clampToBounds(inner_->getPosition()), kBounceBackSeconds, true, Motion::BounceBack);
}

void ScrollView::endGesture() {
  if (!gestureActive_) return;
  // Cleared before the event, so a listener that gets here again does not cause a second
  // ScrollingEnded.
  gestureActive_ = false;
  dispatchEvent(EventType::ScrollingEnded);
}

// ---- moving and events ----

void ScrollView::moveContainer(Vec2 position, MoveCause cause) {
  const Vec2 old = inner_->getPosition();
  // A move to the same place sends nothing.
  if (position == old) return;
  // A listener may drop the last reference to the view, while the code below still reads its
  // members.
  RefPtr<ScrollView> keepAlive(this);
  const Vec2 low = minPosition();
  auto atTop = [&](Vec2 p) { return p.y <= low.y + kPositionEpsilon; };
  auto atBottom = [&](Vec2 p) { return p.y >= -kPositionEpsilon; };
  auto atLeft = [&](Vec2 p) { return p.x >= -kPositionEpsilon; };
  auto atRight = [&](Vec2 p) { return p.x <= low.x + kPositionEpsilon; };
  inner_->setPosition(position);
  dispatchEvent(EventType::ContainerMoved);
  // Jumps do not report Scrolling or the reaching of an end.
  if (cause == MoveCause::Jump) return;
  dispatchEvent(EventType::Scrolling);
  // An end counts as reached when a motion arrives there; a view whose
  // content fits has no ends to reach.
  const Size view = getContentSize();
  const Size inner = inner_->getContentSize();
  if (inner.height > view.height) {
    // Needs the old position to be away from the end. With the top at -200, going from -150 to
    // -200 reports it, and pulling on to -205 does not report it again.
    if (atTop(position) && !atTop(old)) dispatchEvent(EventType::ScrollToTop);
    if (atBottom(position) && !atBottom(old)) dispatchEvent(EventType::ScrollToBottom);
  }
  if (inner.width > view.width) {
    if (atLeft(position) && !atLeft(old)) dispatchEvent(EventType::ScrollToLeft);
    if (atRight(position) && !atRight(old)) dispatchEvent(EventType::ScrollToRight);
  }
}

void ScrollView::dispatchEvent(EventType type) {
  if (!eventCallback_) return;
  // Called through a copy, since the listener may replace or clear eventCallback_ while it is
  // running.
  EventCallback callback = eventCallback_;
  callback(this, type);
}

// ---- touches ----

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
  // A touch the base class turns down is not tracked.
  if (!Layout::onTouchBegan(touch, event)) return false;
  handlePress(touch);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
  Layout::onTouchMoved(touch, event);
  handleMove(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
  Layout::onTouchEnded(touch, event);
  handleRelease(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
  Layout::onTouchCancelled(touch, event);
  handleRelease(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // A view that takes no touches leaves the event to the base class. Otherwise the event is used
  // up here and not passed on.
  if (!isTouchEnabled() || !isEnabled()) {
    Layout::interceptTouchEvent(type, sender, touch);
    return;
  }
  // The handlers send events that may release the view, and dragging_ is read after them.
  RefPtr<ScrollView> keepAlive(this);
  switch (type) {
    case TouchEventType::Began:
      handlePress(touch);
      break;
    case TouchEventType::Moved:
      handleMove(touch);
      // Once the finger is dragging the content, the child it went down on must give up its press,
      // so that lifting the finger there does not count as one.
      if (dragging_ && touch->getId() == touchId_) sender->cancelPress();
      break;
    case TouchEventType::Ended:
    case TouchEventType::Cancelled:
      handleRelease(touch);
      break;
  }
}

void ScrollView::handlePress(Touch* touch) {
  if (touching_) return;  // one finger scrolls at a time
  touching_ = true;
  touchId_ = touch->getId();
  dragging_ = false;
  // A finger stops the content where it is.
  if (motion_ != Motion::None) motion_ = Motion::None;
  // pressPoint_ stays fixed to measure the drag threshold; lastPoint_ follows the finger.
  pressPoint_ = lastPoint_ = touch->getLocation();
  // Lets releaseVelocity divide by the real duration when the touch is shorter than its window.
  pressClock_ = clock_;
  moveSamples_.clear();
  // clock_ advances only in tick, so the step must run while a finger is down, even with no
  // motion, to give the moves their times.
  ensureTicking();
}

void ScrollView::handleMove(Touch* touch) {
  if (!touching_ || touch->getId() != touchId_) return;
  const Vec2 point = touch->getLocation();
  Vec2 delta = point - lastPoint_;
  lastPoint_ = point;
  if (!dragging_) {
    // Only movement along the scrolling axes counts, so a sideways swipe on a vertical view never
    // starts a drag.
    const Vec2 total = flatten(point - pressPoint_);
    const float distance = total.length();
    if (distance <= kDragThreshold) return;
    dragging_ = true;
    // The content follows the finger from the moment the threshold is passed.
    delta = total - total.normalized() * kDragThreshold;
    // A press during inertia or bounce stops the motion but leaves the gesture open. A drag that
    // follows continues it without a second ScrollingBegan.
    if (!gestureActive_) {
      gestureActive_ = true;
      dispatchEvent(EventType::ScrollingBegan);
    }
  }
  Vec2 move = flatten(delta);
  // Moves that arrive between two ticks share one time.
  moveSamples_.emplace_back(clock_, move);
  // Drops what is too old for the fling speed, but keeps the newest sample.
  while (moveSamples_.size() > 1 && moveSamples_.front().first < clock_ - kVelocityWindow - kTimeEpsilon) {
    moveSamples_.pop_front();
  }
  const Vec2 current = inner_->getPosition();
  Vec2 target = current + move;
  if (bounceEnabled_) {
    const Vec2 low = minPosition();
    target = {rubberBand(current.x, move.x, low.x, 0), rubberBand(current.y, move.y, low.y, 0)};
  } else {
    target = clampToBounds(target);
  }
  moveContainer(target, MoveCause::Scroll);
}

void ScrollView::handleRelease(Touch* touch) {
  // Also skips releases that arrive after onExit has dropped the touch.
  if (!touching_ || touch->getId() != touchId_) return;
  // Cleared before anything below starts a motion or sends an event, so listeners already see the
  // finger as lifted.
  touching_ = false;
  touchId_ = -1;
  const bool wasDragging = dragging_;
  dragging_ = false;
  const bool beyond = outOfBounds(inner_->getPosition()) != Vec2{};
  // Does not ask for a drag: a mere press can stop a bounce halfway, and lifting the finger then
  // has to send the content back. The gesture ends when the bounce arrives.
  if (bounceEnabled_ && beyond) {
    startBounceBack();
    return;
  }
  // The gesture stays open during inertia and is closed by stepInertia.
  if (wasDragging && inertiaEnabled_) {
    const Vec2 velocity = releaseVelocity();
    if (velocity.length() >= kMinFlingSpeed) {
      velocity_ = velocity;
      motion_ = Motion::Inertia;
      ensureTicking();
      return;
    }
  }
  // Reached by taps and slow releases; for a tap that interrupted no gesture it does nothing.
  endGesture();
}

Vec2 ScrollView::releaseVelocity() const {
  Vec2 sum;
  for (const auto& [time, move] : moveSamples_) {
    // The last sample can be old, since handleMove keeps one. Skipping it here means a finger that
    // rested before the release gives no speed.
    if (time >= clock_ - kVelocityWindow + kTimeEpsilon) sum += move;
  }
  // A touch of 0.05 s that moved 30 points gives 600 points per second; over the full window it
  // would be only 300. The lower limit of one frame avoids dividing by zero when press and release
  // fall between the same two ticks.
  const double span = std::max(std::min(kVelocityWindow, clock_ - pressClock_), 1.0 / 60);
  return sum / static_cast<float>(span);
}

// ---- the frame step ----

void ScrollView::ensureTicking() {
  // Safe to call at every start of a motion: a step that is already scheduled is not added again.
  if (!isScheduled(kTickKey)) schedule([this](float dt) { tick(dt); }, kTickKey);
}

void ScrollView::onExit() {
  Layout::onExit();
  // A touch in progress cannot end while the view is away.
  touching_ = false;
  // handlePress ignores new fingers while touching_ is set, so a touch left over from before would
  // block the view after it returns.
  dragging_ = false;
  touchId_ = -1;
}

void ScrollView::tick(float dt) {
  // The steps send events that may release the view, and motion_ is read after them.
  RefPtr<ScrollView> keepAlive(this);
  clock_ += dt;
  switch (motion_) {
    case Motion::Auto:
    case Motion::BounceBack:
      stepAutoScroll(dt);
      break;
    case Motion::Inertia:
      stepInertia(dt);
      break;
    case Motion::None:
      break;
  }
  // Tested after the step, because a listener may have started a new motion during it.
  if (motion_ == Motion::None && !touching_) unschedule(kTickKey);
}

void ScrollView::stepAutoScroll(float dt) {
  autoElapsed_ += dt;
  // Also true for a duration of zero, so the division below is never by zero.
  const bool arrived = autoElapsed_ + kTimeEpsilon >= autoDuration_;
  float t = arrived ? 1.0f : static_cast<float>(autoElapsed_ / autoDuration_);
  // Easing changes only the path, not the moment of arrival.
  if (autoAttenuated_) t = applyEasing(EasingCurve::QuintOut, t);
  const Motion motion = motion_;
  // On arrival the target itself is used, so no rounding from the interpolation is left over.
  moveContainer(arrived ? autoTarget_ : Vec2::lerp(autoStart_, autoTarget_, t), MoveCause::Scroll);
  // A listener may have started another motion.
  if (!arrived || motion_ != motion) return;
  // Cleared before the event, so a scroll that the listener starts is not wiped out afterwards.
  motion_ = Motion::None;
  if (motion == Motion::Auto) {
    dispatchEvent(EventType::AutoscrollEnded);
  } else {
    endGesture();
  }
}

void ScrollView::stepInertia(float dt) {
  const Vec2 current = inner_->getPosition();
  // Uses the speed from before this frame's decay.
  Vec2 target = current + velocity_ * dt;
  const Size view = getContentSize();
  const Vec2 low = minPosition();
  auto settleAxis = [&](float& position, float& speed, float lowest, float extent) {
    if (!bounceEnabled_) {
      // Without bounce the content stops dead at the end, and only the axis that hit it loses its
      // speed.
      const float clamped = std::clamp(position, lowest, 0.0f);
      if (clamped != position) speed = 0;
      position = clamped;
      return;
    }
    // A view 300 points high lets a fling run at most 60 points past an end.
    const float limit = extent * kMaxOvershootShare;
    const float clamped = std::clamp(position, lowest - limit, limit);
    if (clamped != position) speed = 0;
    position = clamped;
  };
  settleAxis(target.x, velocity_.x, low.x, view.width);
  settleAxis(target.y, velocity_.y, low.y, view.height);
  const Vec2 beyond = outOfBounds(target);
  // In a frame of 1/60 s the speed keeps about 95 percent inside the bounds and about 66 percent
  // beyond an end. Each axis decays by its own state.
  const float decayX = std::exp(-dt / (beyond.x != 0 ? kOvershootDecaySeconds : kInertiaDecaySeconds));
  const float decayY = std::exp(-dt / (beyond.y != 0 ? kOvershootDecaySeconds : kInertiaDecaySeconds));
  velocity_ = {velocity_.x * decayX, velocity_.y * decayY};
  moveContainer(target, MoveCause::Scroll);
  // A listener has stopped the fling or started another motion, which must not be ended here.
  if (motion_ != Motion::Inertia) return;
  // A fling of 1000 points per second inside the bounds gets down to this limit after about 1.4 s.
  if (velocity_.length() >= kRestSpeed) return;
  motion_ = Motion::None;
  // The fling may come to rest past an end; the bounce then closes the gesture.
  if (bounceEnabled_ && outOfBounds(inner_->getPosition()) != Vec2{}) {
    startBounceBack();
  } else {
    endGesture();
  }
}

// ---- drawing, dump, clone ----

void ScrollView::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
  // The content is drawn first, so the bars lie on top of it.
  Layout::visit(renderer, parentTransform, parentFlags);
  if (scrollBarEnabled_ && isVisible())
    drawScrollBars(renderer, parentTransform * getNodeToParentTransform());
}

void ScrollView::drawScrollBars(Renderer& renderer, const Mat4& transform) {
  const Size view = getContentSize();
  const Size inner = inner_->getContentSize();
  const Vec2 position = inner_->getPosition();
  // The bars fade with the view: at a displayed opacity of 128 theirs is 150 * 128 / 255 = 75.
  const Color4B color = premultipliedColor(
      kScrollBarColor, static_cast<uint8_t>(kScrollBarOpacity * getDisplayedOpacity() / 255));
  auto bar = [&](float x0, float y0, float x1, float y1) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    QuadVertices quad;
    for (int i = 0; i < 4; ++i) {
      const auto p = transform.transformVector(corners[i].x, corners[i].y, 0, 1);
      quad[i] = {p[0], p[1], p[2], 0, 0, color};
    }
    // Drawn without a texture, so the texture coordinates are left at zero.
    renderer.drawQuad(quad, nullptr, nullptr, BlendFunc::ALPHA_PREMULTIPLIED);
  };
  // The bar's length is the visible share of the content; it slides with the content.
  auto span = [](float viewLength, float innerLength, float offset, float& start, float& end) {
    // A view of 200 on content of 800 gives a length of 50, a travel of 150 and a range of 600; an
    // offset of 300 puts the bar at 75 to 125. Callers make sure the content is longer than the
    // view, so the range is never zero.
    const float length = std::max(kScrollBarMinLength, viewLength * viewLength / innerLength);
    const float travel = viewLength - length;
    const float range = innerLength - viewLength;
    // While the content is pulled past an end the bar stays at the end of its track.
    const float progress = std::clamp(offset / range, 0.0f, 1.0f);
    start = travel * progress;
    end = start + length;
  };
  if (scrollsVertically() && inner.height > view.height) {
    float start, end;
    // Offset from the top end of the content: 0 at the top, the range at the bottom.
    span(view.height, inner.height, position.y + inner.height - view.height, start, end);
    const float x1 = view.width - kScrollBarMargin;
    // start and end count from the top, whereas y grows upwards, so both are subtracted from the
    // height.
    bar(x1 - kScrollBarWidth, view.height - end, x1, view.height - start);
  }
  if (scrollsHorizontally() && inner.width > view.width) {
    float start, end;
    // x is zero at the left end and negative beyond it, so its negation is the offset.
    span(view.width, inner.width, -position.x, start, end);
    bar(start, kScrollBarMargin, end, kScrollBarMargin + kScrollBarWidth);
  }
}

void ScrollView::describe(NodeDescription& description) const {
  Layout::describe(description);
  description.addNumber("innerX", inner_->getPositionX());
  description.addNumber("innerY", inner_->getPositionY());
  description.addNumber("innerWidth", inner_->getContentSize().width);
  description.addNumber("innerHeight", inner_->getContentSize().height);
}

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* model) {
  Layout::copySpecialProperties(model);
  const auto* view = dynamic_cast<const ScrollView*>(model);
  if (!view) return;
  direction_ = view->direction_;
  bounceEnabled_ = view->bounceEnabled_;
  inertiaEnabled_ = view->inertiaEnabled_;
  scrollBarEnabled_ = view->scrollBarEnabled_;
  eventCallback_ = view->eventCallback_;
  // The size comes first because setting it returns to the top left, which would undo the
  // position. The callback is already copied, so it may get ContainerMoved from the clone here.
  setInnerContainerSize(view->getInnerContainerSize());
  setInnerContainerPosition(view->getInnerContainerPosition());
}

void ScrollView::copyClonedChildren(const Widget* model) {
  const auto* view = dynamic_cast<const ScrollView*>(model);
  // Copies the children straight from one container to the other; the new view already has its own
  // container from init.
  if (view) cloneChildrenInto(inner_, view->inner_);
}

}  // namespace reef::ui
