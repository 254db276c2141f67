/*
 * Assembles the animated screen piece by piece from the layout, the fish skeleton and the loading
 * row. Each piece is optional: one that is missing is left out and the rest is still built.
 */
#include "GUI/LogoScreen.h"

#include "GUI/FormLayout.h"
#include "anim/SkeletonAnimation.h"
#include "base/Log.h"
#include "ui/Helper.h"
#include "ui/LayoutLoader.h"

namespace {

// Logs a missing node and returns null, so build can skip that piece and go on.
reef::Node* requireNode(reef::Node* root, const char* name) {
  reef::Node* node = reef::ui::seekNodeByName(root, name);
  if (!node) REEF_LOG_ERROR("%s has no node %s", LogoScreen::kLayoutFile, name);
  return node;
}

}  // namespace

reef::Node* LogoScreen::build(reef::Node* form) {
  reef::Node* root = reef::ui::LayoutLoader::createNode(kLayoutFile);
  // The loader has said why; the screen stays empty.
  if (!root) return nullptr;
  form->addChild(root);

  if (reef::Node* background = requireNode(root, "Image_bg")) {
    FormLayout::placeScaled(background);
    FormLayout::stretchToScreen(background);
  }
  if (reef::Node* emblem = requireNode(root, "Image_emblem")) FormLayout::placeScaled(emblem);
  if (reef::Node* person = requireNode(root, "Panel_person")) {
    FormLayout::placeScaled(person);
    if (auto* fish = reef::SkeletonAnimation::create(kFishSkeleton, kFishAtlas, 1.0f)) {
      // The last argument makes the swimming loop, as the screen has no fixed end of its own.
      fish->setAnimation(0, "animation", true);
      person->addChild(fish);
    }
  }
  if (reef::Node* loading = requireNode(root, "Panel_loading")) {
    FormLayout::placeScaled(loading);
    if (reef::Node* row = reef::ui::LayoutLoader::createNode(kLoadingRowFile)) {
      if (reef::ui::ActionTimeline* timeline = reef::ui::LayoutLoader::createTimeline(kLoadingRowFile)) {
        // The timeline is attached to the row before it is played. If it cannot be made, the row
        // is still added and stands still.
        row->runAction(timeline);
        timeline->play("ani_loading", true);
      }
      loading->addChild(row);
    }
  }
  return root;
}
