/*
 * Turns a path wanted for a tool's tip into the finger's touches. The picture is pressed and moved
 * a little, the gap between finger and drawn tip is measured, and from then on the finger goes to
 * the wanted tip point minus that gap. Points stay in world coordinates until they are handed to
 * the driver, and frames run after each move so that the game follows.
 */
#include "scenario/ChildDrag.h"

#include <vector>

#include "Entity/Item.h"
#include "GUI/Game/Item/ItemBase.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace scenario {
namespace {

reef::Vec2 toWindow(reef::Vec2 world) { return reef::Director::instance().designToWindow(world); }

}  // namespace

reef::Vec2 drawnTipOf(const ItemBase* item) {
  const reef::ui::ImageView* image = item->getItemImage();
  const reef::Rect& trigger = item->getItem()->trigger;
  return image->convertToWorldSpace(
      {trigger.origin.x + trigger.size.width * 0.5f, trigger.origin.y + trigger.size.height * 0.5f});
}

void zigzagOver(reef::AutomationDriver& driver, ItemBase* item, const reef::Rect& box, int frames, int passes,
                bool downwards) {
  const reef::ui::ImageView* image = item->getItemImage();
  reef::Vec2 finger = image->getParent()->convertToWorldSpace(image->getPosition());
  driver.press(toWindow(finger));
  driver.frames(2);
  // The picture follows the finger once it moves: the tip's offset is measured there.
  finger += reef::Vec2(0, 8);
  driver.move(toWindow(finger));
  driver.frames(2);
  const reef::Vec2 offset = drawnTipOf(item) - finger;
  std::vector<reef::Vec2> corners;
  const float left = box.origin.x + box.size.width * 0.05f, right = box.maxX() - box.size.width * 0.05f;
  for (int pass = 0; pass < passes; ++pass) {
    // Runs from 0 at the first pass to 1 at the last; a single pass divides by 1 instead of 0.
    // Three passes upwards lie at 0.1, 0.5 and 0.9 of the box's height.
    const float along = static_cast<float>(pass) / static_cast<float>(passes > 1 ? passes - 1 : 1);
    const float y = box.origin.y + box.size.height * (0.1f + 0.8f * (downwards ? 1.0f - along : along));
    // Odd passes run back from right to left, so the way between two passes is a short climb at
    // one side. At least one pass is needed, as corners.front() is read below.
    corners.emplace_back(pass % 2 ? right : left, y);
    corners.emplace_back(pass % 2 ? left : right, y);
  }
  // To the first corner, then along the zigzag at an even speed.
  const reef::Vec2 first = corners.front() - offset;
  for (int i = 1; i <= 10; ++i) {
    driver.move(toWindow(finger + (first - finger) * (i / 10.0f)));
    driver.frames(1);
  }
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += corners[i].distance(corners[i - 1]);
  const float step = length / static_cast<float>(frames);
  size_t leg = 1;
  reef::Vec2 at = corners.front();
  for (int frame = 0; frame < frames && leg < corners.size(); ++frame) {
    float rest = step;
    // A step that reaches a corner spends its rest on the next leg, which keeps the speed even:
    // with a step of 10 and the corner 4 away, 6 go into the new direction.
    while (leg < corners.size() && rest > 0) {
      const float toCorner = at.distance(corners[leg]);
      if (toCorner <= rest) {
        rest -= toCorner;
        at = corners[leg++];
      } else {
        at += (corners[leg] - at) * (rest / toCorner);
        rest = 0;
      }
    }
    driver.move(toWindow(at - offset));
    driver.frames(1);
  }
  driver.release(toWindow(at - offset));
  driver.wait(0.7f);  // the glide home
}

}  // namespace scenario
