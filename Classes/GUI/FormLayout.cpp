/*
 * placeScaled multiplies the current position, so call it once per node; stretchToScreen
 * overwrites the scale and may repeat.
 */
#include "GUI/FormLayout.h"

#include "Support/SupLayout.h"
#include "scene/Node.h"

void FormLayout::placeScaled(reef::Node* node) {
  if (node) node->setPosition(node->getPositionX() * SUP_SCALE_X, node->getPositionY() * SUP_SCALE_Y);
}

void FormLayout::stretchToScreen(reef::Node* node) {
  if (node) node->setScale(SUP_SCALE_X, SUP_SCALE_Y);
}
