/*
 * Gives popups their common steps as static helpers: load the layout, grow the card, shrink it,
 * and wire its buttons. The caller keeps the nodes and passes them back in. A null card or button
 * is accepted, so a popup with an incomplete layout can still be opened and closed.
 */
#include "GUI/PopupCard.h"

#include <utility>

#include "GUI/Form.h"
#include "GUI/FormLayout.h"
#include "Sound/SoundManage.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/EaseAction.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "ui/LayoutLoader.h"

reef::Node* PopupCard::loadLayout(Form* form, const char* file, int zOrder) {
  reef::Node* root = reef::ui::LayoutLoader::createNode(file);
  if (!root) {
    REEF_LOG_ERROR("%s could not be loaded; the popup shows nothing", file);
    return nullptr;
  }
  form->addChild(root, zOrder);
  FormLayout::stretchToScreen(require(root, "Panel_geceng", file));
  return root;
}

reef::Node* PopupCard::require(reef::Node* root, const char* name, const char* file) {
  return sup::SupWidget::find<reef::Node>(root, name, file);
}

void PopupCard::open(reef::Node* card, std::function<void()> then) {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGTANCHU, false);
  if (!card) return;
  sup::SupActions::BulgeNode(card, 0, 1, then ? reef::CallFunc::create(std::move(then)) : nullptr);
}

void PopupCard::close(reef::Node* card, float to, std::function<void()> then) {
  SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_KUANGSHOUHUI, false);
  // With no card to animate, the follow-up runs at once, so a caller that removes its popup there
  // still gets to do so.
  if (!card) {
    if (then) then();
    return;
  }
  // A card still growing would go on changing the scale against the shrink.
  card->stopAllActions();
  card->runAction(reef::Sequence::create(
      reef::EaseAction::create(reef::ScaleTo::create(kCloseTime, to), reef::easing::Curve::BackIn),
      reef::CallFunc::create(std::move(then))));
}

void PopupCard::setTapHandler(reef::ui::Widget* button, std::function<void(reef::ui::Widget*)> onTap) {
  if (!button) return;
  button->setTouchEnabled(true);
  button->addTouchEventListener(
      [onTap = std::move(onTap)](reef::Ref* sender, reef::ui::Widget::TouchEventType type) {
        auto* widget = static_cast<reef::ui::Widget*>(sender);
        using TouchType = reef::ui::Widget::TouchEventType;
        if (type == TouchType::Began) {
          SoundManage::instance()->playSound(SoundMapping::SOUND_EFFECT_DIANJI, false);
          sup::SupActions::ButtonAction(widget);
        } else if (type == TouchType::Ended) {
          // The feedback is stopped before the scale is reset, or it would go on changing it.
          // onTap comes last, so the button is not touched here after a handler that may remove
          // it.
          widget->stopAllActions();
          widget->setScale(1);
          onTap(widget);
        } else if (type == TouchType::Cancelled) {
          widget->stopAllActions();
          widget->setScale(1);
        }
      });
}
