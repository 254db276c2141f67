/*
 * Builds one node tree from two layout files and a skeleton, and attaches it to the caller's form.
 * Each named piece is looked up on its own, so a missing panel, skeleton or row is skipped while
 * the rest of the screen is still built. Only a missing main layout ends the build.
 */
#include "GUI/LogoScreen.h"

#include "GUI/FormLayout.h"
#include "Support/SupWidget.h"
#include "anim/SkeletonAnimation.h"
#include "ui/LayoutLoader.h"

reef::Node* LogoScreen::build(reef::Node* form) {
  reef::Node* root = reef::ui::LayoutLoader::createNode(kLayoutFile);
  // The loader has said why; the screen stays empty.
  if (!root) return nullptr;
  form->addChild(root);

  if (reef::Node* background = sup::SupWidget::find<reef::Node>(root, "Image_bg", kLayoutFile)) {
    FormLayout::placeScaled(background);
    FormLayout::stretchToScreen(background);
  }
  if (reef::Node* emblem = sup::SupWidget::find<reef::Node>(root, "Image_emblem", kLayoutFile))
    FormLayout::placeScaled(emblem);
  if (reef::Node* person = sup::SupWidget::find<reef::Node>(root, "Panel_person", kLayoutFile)) {
    FormLayout::placeScaled(person);
    if (auto* fish = reef::SkeletonAnimation::create(kFishSkeleton, kFishAtlas, 1.0f)) {
      fish->setAnimation(0, "animation", true);
      person->addChild(fish);
    }
  }
  if (reef::Node* loading = sup::SupWidget::find<reef::Node>(root, "Panel_loading", kLayoutFile)) {
    FormLayout::placeScaled(loading);
    if (reef::Node* row = reef::ui::LayoutLoader::createNode(kLoadingRowFile)) {
      // The row is added below even without a timeline; it then stands still.
      if (reef::ui::ActionTimeline* timeline = reef::ui::LayoutLoader::createTimeline(kLoadingRowFile)) {
        row->runAction(timeline);
        timeline->play("ani_loading", true);
      }
      loading->addChild(row);
    }
  }
  return root;
}
