/*
 * Draws a node tree into an off-screen target between begin and end, and returns that target as a
 * node.
 */
#include "GUI/Game/LayerPicture.h"

#include "base/Log.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Director.h"

reef::Node* renderLayerPicture(reef::Node* root) {
  reef::Renderer* renderer = reef::Renderer::current();
  if (!root || !renderer) {
    REEF_LOG_ERROR("room picture: %s", root ? "no renderer" : "nothing to draw");
    return nullptr;
  }
  const reef::Size window = reef::Director::instance().getWinSize();
  reef::RenderTexture* picture =
      reef::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
  if (!picture) return nullptr;
  picture->setPosition(window.width * 0.5f, window.height * 0.5f);
  picture->begin(*renderer);
  // The parent's world transform keeps the layer at its place on screen; a root without a parent
  // is drawn from the identity.
  reef::Node* parent = root->getParent();
  root->visit(*renderer, parent ? parent->getNodeToWorldTransform() : reef::Mat4::identity(), 0);
  picture->end(*renderer);
  return picture;
}
