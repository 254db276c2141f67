/*
 * Turns the use states of a visit into gold and builds the panel that presents the result. goldFor
 * reads and clears the player's states in one pass, so its return value must be kept: the states
 * cannot give it again. load is independent of that sum. It creates the layout, connects the
 * buttons and leaves the count and the reporter hidden, with the positions and pointers needed to
 * reveal them later.
 */
#include "GUI/Game/RoomResult.h"

#include <string>

#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/FormLayout.h"
#include "Support/SupActions.h"
#include "Support/SupWidget.h"
#include "base/Log.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutLoader.h"
#include "ui/TextAtlas.h"

namespace {

reef::ui::Widget* requireWidget(reef::Node* root, const char* name) {
  return sup::SupWidget::find(root, name, RoomResult::kLayoutFile);
}

}  // namespace

// A tool is either done or partly used, so it pays one of its two amounts. With one done tool
// worth 10 and one used tool worth 4 the sum is 14, or 28 when the wish was applied.
int RoomResult::goldFor(Player& profile) {
  int gold = 0;
  const ItemList* items = profile.getItemList();
  for (int type = 0; type < kItemTypeCount; ++type) {
    const EItemUseType use = profile.getItemUse(type);
    const Item* record = items ? items->getItemByID(type) : nullptr;
    if (record && use == ITEM_USE_DONE) gold += record->coinCompleted;
    if (record && use == ITEM_USE_PART) gold += record->coinUsed;
    // Cleared even when the type has no record, so no stale state reaches the next visit.
    profile.setItemUse(type, ITEM_USE_NONE);
  }
  if (profile.missionItemApplied) gold = static_cast<int>(gold * 2.0);
  return gold;
}

RoomResult::Panel RoomResult::load(reef::Node* parent, int order, int tag, const Buttons& buttons,
                                   bool showsToCamera) {
  Panel panel;
  panel.root = reef::ui::LayoutLoader::createNode(kLayoutFile);
  // The panel goes back with its pointers none, and nothing has been added to the parent.
  if (!panel.root) return panel;
  reef::Node* root = panel.root;
  parent->addChild(root, order, tag);
  FormLayout::stretchToScreen(requireWidget(root, "Panel_geceng"));
  for (const char* name : {"Image_banner", "Panel_count", "Image_reporter"}) {
    FormLayout::placeScaled(reef::ui::seekNodeByName(root, name));
  }
  const std::pair<const char*, const Handler*> handlers[] = {{"Button_camera", &buttons.camera},
                                                             {"Button_house", &buttons.house},
                                                             {"Button_changebg", &buttons.changeBackground},
                                                             {"Button_tocamera", &buttons.toCamera}};
  for (const auto& [name, handler] : handlers) {
    reef::ui::Widget* button = requireWidget(root, name);
    if (!button) continue;
    button->addTouchEventListener(*handler);
    FormLayout::placeScaled(button);
  }
  panel.cameraButton = dynamic_cast<reef::ui::Button*>(reef::ui::seekWidgetByName(root, "Button_camera"));
  if (reef::ui::Widget* toCamera = reef::ui::seekWidgetByName(root, "Button_tocamera")) {
    // The pulse starts even if the button is hidden just below, so making it visible later is
    // enough.
    sup::SupActions::PulseNode(toCamera, 1.1f, 0.9f, 1.5f, true, true);
    if (!showsToCamera) toCamera->setVisible(false);
  }
  panel.countPanel = dynamic_cast<reef::ui::Layout*>(requireWidget(root, "Panel_count"));
  if (panel.countPanel) {
    panel.countPanel->setVisible(false);
    // Searched inside the count panel, so without that panel there is no label either.
    panel.countLabel =
        dynamic_cast<reef::ui::TextAtlas*>(requireWidget(panel.countPanel, "AtlasLabel_count"));
  }
  panel.reporter = dynamic_cast<reef::ui::ImageView*>(requireWidget(root, "Image_reporter"));
  if (reef::ui::ImageView* reporter = panel.reporter) {
    FormLayout::stretchToScreen(reporter);
    // Home is read after the scaling and before the move. A reporter at home (320, 0) and 300 high
    // then waits at (320, -300), just out of sight if its anchor is at the bottom, and can return
    // to the stored place.
    panel.reporterHome = reporter->getPosition();
    reporter->setVisible(false);
    reporter->setPosition(panel.reporterHome.x, -reporter->getContentSize().height);
    for (int i = 0; i < kLightCount; ++i) {
      // Layout names count from 1 and tags from 0: "Image_1" gets tag 0 and "Image_4" tag 3. A
      // missing light leaves a gap in the tags.
      if (reef::Node* light = reef::ui::seekNodeByName(reporter, "Image_" + std::to_string(i + 1))) {
        light->setTag(i);
        light->setVisible(false);
      }
    }
  }
  return panel;
}
