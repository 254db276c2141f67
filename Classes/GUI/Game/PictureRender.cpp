/*
 * Draws a node tree once into a new transparent texture, with the visit enclosed by the texture's
 * begin and end calls.
 */
#include "GUI/Game/PictureRender.h"

#include "base/Log.h"
#include "render/RenderTexture.h"
#include "render/Renderer.h"
#include "scene/Node.h"

reef::RenderTexture* renderToPicture(reef::Node* root, float width, float height) {
  reef::Renderer* renderer = reef::Renderer::current();
  // The int casts below would cut a size such as 0.9 to 0, so anything under 1 is refused.
  if (!root || !renderer || width < 1 || height < 1) {
    REEF_LOG_ERROR("picture render: nothing to draw (layout %s, renderer %s)", root ? "yes" : "none",
                   renderer ? "yes" : "none");
    return nullptr;
  }
  reef::RenderTexture* target =
      reef::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
  if (!target) return nullptr;
  target->setPosition(width / 2, height / 2);
  // A root without a parent is drawn as if its parent sat at the world origin.
  const reef::Mat4 parentTransform =
      root->getParent() ? root->getParent()->getNodeToWorldTransform() : reef::Mat4::identity();
  target->beginWithClear(*renderer, {0, 0, 0, 0});
  root->visit(*renderer, parentTransform, 0);
  target->end(*renderer);
  return target;
}
