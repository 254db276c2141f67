/*
 * Drives a room of the game with simulated touches and reads back the result from the game's
 * objects, its recorded sounds and its screen. The tool helpers work in world coordinates and
 * convert to window coordinates just before a touch is sent. A visit to blemishes goes from
 * useToolOnEach through spotOf for the aim, useToolAlong for the touch and glide for the finger's
 * path; paintOver runs its own touches on the same glide. The helpers look up the running room
 * form at each call, so enterRoom has to come first. The shot observer is the one piece of state
 * kept here, and it is shared by the whole process.
 */
#include "scenario/RoomScenario.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Player.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/Game/Monster/MonsterBase.h"
#include "GUI/Game/ToolBarForm.h"
#include "GUI/UIManager.h"
#include "SceneManager.h"
#include "audio/RecordingAudioEngine.h"
#include "base/FileUtils.h"
#include "scene/Director.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"

namespace scenario {
namespace {

// The finger moves in steps of at most this many design units, as a drag does.
constexpr float kStep = 6.0f;

// Where the tool's trigger spot lies from the finger (the picture's middle follows the finger).
reef::Vec2 triggerOffset(const ItemBase* tool) {
  const reef::ui::ImageView* image = tool->getItemImage();
  const reef::Rect& trigger = tool->getItem()->trigger;
  const reef::Size size = image->getContentSize();
  // Measured from the picture's middle and scaled as the picture is now. On a picture 100 wide, a
  // trigger starting at x 10 and 20 wide has its middle at 20, 30 left of the picture's middle; at
  // scale 1.2 the offset is -36.
  return {(trigger.origin.x + trigger.size.width * 0.5f - size.width * 0.5f) * image->getScaleX(),
          (trigger.origin.y + trigger.size.height * 0.5f - size.height * 0.5f) * image->getScaleY()};
}

// The position is in the parent's space, so it is the parent that converts it; the image must be
// attached to one.
reef::Vec2 pictureCentre(const ItemBase* tool) {
  const reef::ui::ImageView* image = tool->getItemImage();
  return image->getParent()->convertToWorldSpace(image->getPosition());
}

// Moves the finger in small steps from `from` to `to` (world), one frame per step.
void glide(reef::AutomationDriver& driver, reef::Vec2 from, reef::Vec2 to) {
  const reef::Vec2 delta = to - from;
  // Rounded up so that no step exceeds kStep: a way of 20 units gives 4 steps of 5. At least one
  // step also avoids dividing by zero below, so a move of no length still sends one touch move and
  // runs one frame.
  const int steps = std::max(1, static_cast<int>(std::ceil(delta.length() / kStep)));
  // Starts at 1 because the finger is already at `from`; the last step has the fraction 1 and ends
  // on `to`.
  for (int i = 1; i <= steps; ++i) {
    driver.move(reef::Director::instance().designToWindow(from + delta * (static_cast<float>(i) / steps)));
    driver.frames(1);
  }
}

}  // namespace

void RoomScenario::SetUp() {
  GameScenario::SetUp();
  if (std::getenv("LAGOONA_SCREENSHOT_DIR")) setScreen(640, 960);
}

namespace {
// Held in a function-local static and returned by reference, so setShotObserver and shot work on
// the same object. An observer outlives the test that set it until it is replaced, so whatever it
// captures by reference must live as long, or the test must set an empty one at its end.
std::function<void(reef::AutomationDriver&, const std::string&)>& shotObserver() {
  static std::function<void(reef::AutomationDriver&, const std::string&)> observer;
  return observer;
}
}  // namespace

void RoomScenario::setShotObserver(
    std::function<void(reef::AutomationDriver&, const std::string&)> observer) {
  shotObserver() = std::move(observer);
}

void RoomScenario::shot(reef::AutomationDriver& driver, const std::string& name) {
  // Comes before the folder check, so the observer runs even when no picture is saved.
  if (shotObserver()) shotObserver()(driver, name);
  const char* folder = std::getenv("LAGOONA_SCREENSHOT_DIR");
  if (!folder) return;
  EXPECT_TRUE(driver.screenshot(std::string(folder) + "/" + name + ".png"));
}

reef::Vec2 RoomScenario::toWindow(reef::Vec2 world) {
  return reef::Director::instance().designToWindow(world);
}

void RoomScenario::enterRoom(reef::AutomationDriver& driver, EGameRoom room) {
  driver.wait(3.2f);  // the logo screen makes the profile, then the home screen
  // A failed ASSERT leaves only this function, not the test that called it. A caller that must not
  // go on without a room has to check for a fatal failure itself.
  ASSERT_EQ(sceneId(), SCENE_HOME);
  // Customer and room are written before the scene change, so they are already in place when the
  // game scene starts.
  profile().customerId = ROLE_CUSTOMER_0;
  profile().currentRoom = room;
  SceneManager::instance()->onStatusChanged(SCENE_GAME);
  driver.wait(1.0f);
  ASSERT_EQ(sceneId(), SCENE_GAME);
  ASSERT_NE(roomForm(), nullptr);
}

Player& RoomScenario::profile() { return *EntityMgr::instance()->getPlayer(); }

ToolBarForm* RoomScenario::roomForm() {
  for (WINDOW_ID id : {WINDOW_SPA, WINDOW_MAKEUP}) {
    // The dynamic_cast turns both a missing form and one of another type into null, so the loop
    // simply tries the next id.
    if (auto* form = dynamic_cast<ToolBarForm*>(UIManager::instance()->findForm(id))) return form;
  }
  return nullptr;
}

ItemBase* RoomScenario::tool(int type) { return roomForm() ? roomForm()->getItem(type) : nullptr; }

std::vector<MonsterBase*> RoomScenario::blemishesOf(int type) {
  ItemBase* item = tool(type);
  return item ? item->getMonsters() : std::vector<MonsterBase*>{};
}

reef::Vec2 RoomScenario::blemishCentre(const MonsterBase* monster) {
  return monster->getParent()->convertToWorldSpace(monster->getPosition());
}

std::vector<MonsterBase*> RoomScenario::lowestFirst(std::vector<MonsterBase*> monsters) {
  // The list was taken by value, so the caller's order is untouched. World y grows upwards, hence
  // ascending y is lowest first; blemishes at equal height come out in no fixed order.
  std::sort(monsters.begin(), monsters.end(),
            [](MonsterBase* a, MonsterBase* b) { return blemishCentre(a).y < blemishCentre(b).y; });
  return monsters;
}

void RoomScenario::useToolAt(reef::AutomationDriver& driver, int type,
                             const std::vector<reef::Vec2>& worldPoints, float hold) {
  // Captured by reference, so it keeps its place between calls of the lambda. This is sound
  // because useToolAlong makes all its calls before it returns. With no points, the tool is just
  // pressed and released.
  size_t next = 0;
  useToolAlong(
      driver, type,
      [&](reef::Vec2* point) {
        if (next == worldPoints.size()) return false;
        *point = worldPoints[next++];
        return true;
      },
      hold);
}

void RoomScenario::useToolAlong(reef::AutomationDriver& driver, int type,
                                const std::function<bool(reef::Vec2*)>& nextPoint, float hold) {
  ItemBase* item = tool(type);
  ASSERT_NE(item, nullptr) << "no tool " << type;
  const reef::Vec2 start = pictureCentre(item);
  driver.press(toWindow(start));
  driver.frames(1);
  // Read after the press and one frame, so it reflects the scale the picture has in the hand, not
  // the one it had in the bar.
  const reef::Vec2 offset = triggerOffset(item);
  reef::Vec2 finger = start, point;
  // The callback is asked again after each hold, the last one included, while the tool is still
  // pressed. useToolOnEach relies on this to take its screenshot with the tool on the blemish.
  while (nextPoint(&point)) {
    // The finger goes where the trigger spot, not the picture's middle, meets the point: for a
    // point at x 300 and an offset of -36 it goes to 336.
    const reef::Vec2 target = point - offset;
    glide(driver, finger, target);
    finger = target;
    driver.wait(hold);
  }
  driver.release(toWindow(finger));
  driver.wait(0.7f);  // the glide home
}

reef::Rect RoomScenario::blemishBox(const MonsterBase* monster) {
  const reef::Vec2 centre = blemishCentre(monster);
  // Subtracting two converted points cancels the parent's position and leaves its scale on each
  // axis. A picture of 80 x 60 under a parent scaled by 0.5 gives a box of 40 x 30. The parent
  // must not be rotated, or the differences are no longer plain scales.
  const reef::Vec2 unit =
      monster->getParent()->convertToWorldSpace({1, 1}) - monster->getParent()->convertToWorldSpace({0, 0});
  const reef::Size size = monster->getImage() ? monster->getImage()->getContentSize() : reef::Size();
  const float w = size.width * unit.x, h = size.height * unit.y;
  return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

reef::Vec2 RoomScenario::spotOf(int type, const MonsterBase* monster) {
  // The trigger test takes the first listed blemish under the spot, so a
  // child aims at a part of this one that no other blemish of the tool covers.
  const ItemBase* item = tool(type);
  const reef::ui::ImageView* image = item->getItemImage();
  const reef::Rect& trigger = item->getItem()->trigger;
  const float tw = trigger.size.width * image->getScaleX(), th = trigger.size.height * image->getScaleY();
  const reef::Rect box = blemishBox(monster);
  reef::Vec2 best = blemishCentre(monster);
  // Higher than any real count, so the first candidate that passes the test below replaces the
  // centre. The centre is returned only if none passes.
  int bestOverlaps = 1 << 20;
  // Tries a 17 x 17 grid of spot centres. For a box from x 200, 100 wide, and a spot 40 wide, x
  // runs from 182 to 318 in steps of 8.5.
  for (int iy = 0; iy <= 16; ++iy) {
    for (int ix = 0; ix <= 16; ++ix) {
      // Spot centres from half a spot outside the picture to half a spot beyond it.
      const reef::Vec2 p(box.origin.x - tw * 0.45f + (box.size.width + tw * 0.9f) * ix / 16.0f,
                         box.origin.y - th * 0.45f + (box.size.height + th * 0.9f) * iy / 16.0f);
      const reef::Rect spot(p.x - tw * 0.5f, p.y - th * 0.5f, tw, th);
      // Well inside this picture, and clear of the others even while they pop up (to 1.2).
      const reef::Rect inner(box.origin.x + box.size.width * 0.15f, box.origin.y + box.size.height * 0.15f,
                             box.size.width * 0.7f, box.size.height * 0.7f);
      if (!spot.intersects(inner)) continue;
      int overlaps = 0;
      for (const MonsterBase* other : item->getMonsters()) {
        if (other == monster || other->hasPaintingBoard()) continue;
        const reef::Rect near = blemishBox(other);
        // Grown by 15% on each side: a neighbour 100 wide counts as 130, which leaves 5 units to
        // spare on each side of the 120 it reaches when it pops up.
        const reef::Rect grown(near.origin.x - near.size.width * 0.15f,
                               near.origin.y - near.size.height * 0.15f, near.size.width * 1.3f,
                               near.size.height * 1.3f);
        if (spot.intersects(grown)) ++overlaps;
      }
      const float distance = p.distance(blemishCentre(monster));
      // Fewer overlaps win first; among equals, the point nearer to the blemish's middle wins.
      if (overlaps < bestOverlaps ||
          (overlaps == bestOverlaps && distance < best.distance(blemishCentre(monster)))) {
        best = p;
        bestOverlaps = overlaps;
      }
    }
  }
  return best;
}

void RoomScenario::useToolOnEach(reef::AutomationDriver& driver, int type,
                                 const std::vector<MonsterBase*>& monsters, float hold,
                                 const std::string& shotName, size_t shotAt) {
  // Each spot is chosen when the finger sets off for it, among the blemishes
  // still there; a blemish finished meanwhile is skipped.
  size_t next = 0;
  useToolAlong(
      driver, type,
      [&](reef::Vec2* point) {
        // `next` is one past the blemish last visited, so this holds once the hold on number
        // `shotAt` is over and before the finger leaves. If that blemish was skipped, no
        // screenshot is taken.
        if (!shotName.empty() && next == shotAt + 1) shot(driver, shotName);
        while (next < monsters.size()) {
          const MonsterBase* monster = monsters[next++];
          const std::vector<MonsterBase*>& live = tool(type)->getMonsters();
          // Only the address is compared, and this comes before spotOf reads the blemish, because
          // one that has left the tool's list may no longer exist. It also lets a list from
          // twice() be passed in: the second pass leaves out what the first one finished.
          if (std::find(live.begin(), live.end(), monster) == live.end()) continue;
          *point = spotOf(type, monster);
          return true;
        }
        return false;
      },
      hold);
}

void RoomScenario::paintOver(reef::AutomationDriver& driver, int type,
                             const std::vector<MonsterBase*>& monsters, float rowGap,
                             const std::string& shotName, float leftShare) {
  ItemBase* item = tool(type);
  ASSERT_NE(item, nullptr) << "no tool " << type;
  // The paint point is the trigger spot's middle, unscaled.
  const reef::ui::ImageView* image = item->getItemImage();
  const reef::Rect& trigger = item->getItem()->trigger;
  const reef::Size size = image->getContentSize();
  const reef::Vec2 offset(trigger.origin.x + trigger.size.width * 0.5f - size.width * 0.5f,
                          trigger.origin.y + trigger.size.height * 0.5f - size.height * 0.5f);
  // Unlike in useToolOnEach, the pointers are not checked against the tool's current list, so each
  // blemish must still exist when its turn comes.
  for (const MonsterBase* monster : monsters) {
    const reef::ui::ImageView* picture = monster->getImage();
    ASSERT_NE(picture, nullptr);
    const reef::Size box = picture->getContentSize();
    const reef::Vec2 centre = blemishCentre(monster);
    // Taken along x alone and used for the height too, so the parent must be scaled evenly.
    const float scale = monster->getParent()->convertToWorldSpace({1, 0}).x -
                        monster->getParent()->convertToWorldSpace({0, 0}).x;
    const float width = box.width * scale, height = box.height * scale;
    const reef::Vec2 start = pictureCentre(item);
    driver.press(toWindow(start));
    driver.frames(1);
    reef::Vec2 finger = start;
    bool leftToRight = true;
    const bool shoots = !shotName.empty() && monster == monsters.front();
    // Rows go from the bottom up, the first half a gap above the lower edge. A height of 100 with
    // a gap of 30 gives rows at 15, 45 and 75. `rowGap` must be above zero, or y would not advance
    // and the loop would not end.
    for (float y = centre.y - height * 0.5f + rowGap * 0.5f; y < centre.y + height * 0.5f; y += rowGap) {
      // The window is one gap high, so it matches a single row, the first at or above the middle.
      // In the example above that is the row at 75, and the picture is taken before it is stroked.
      if (shoots && y >= centre.y && y < centre.y + rowGap) shot(driver, shotName);
      const float x0 = centre.x - width * 0.5f, x1 = x0 + width * leftShare;
      // The direction alternates, so the finger goes up to the next row at the side where it
      // stands instead of crossing back over the picture.
      const reef::Vec2 a(leftToRight ? x0 : x1, y), b(leftToRight ? x1 : x0, y);
      glide(driver, finger, a - offset);
      glide(driver, a - offset, b - offset);
      finger = b - offset;
      leftToRight = !leftToRight;
    }
    driver.release(toWindow(finger));
    driver.wait(0.7f);
  }
}

void RoomScenario::chooseVariant(reef::AutomationDriver& driver, int type, int subMenuId) {
  ItemBase* item = tool(type);
  ASSERT_NE(item, nullptr) << "no tool " << type;
  driver.tapAt(toWindow(pictureCentre(item)));
  driver.wait(0.6f);  // the list scrolls to its top
  reef::ui::ScrollView* list = roomForm()->getSubMenuList();
  ASSERT_NE(list, nullptr);
  reef::Node* entry = list->getInnerContainer()->getChildByTag(subMenuId);
  ASSERT_NE(entry, nullptr) << "no sub-menu entry " << subMenuId;
  // Converted only now, after the scroll, since the entry moves with its container. Nothing here
  // scrolls the list further, so the entry has to be in view with the list at its top.
  driver.tapAt(toWindow(entry->getParent()->convertToWorldSpace(entry->getPosition())));
  driver.wait(0.3f);
}

void RoomScenario::turnPage(reef::AutomationDriver& driver, bool right) {
  tapNode(driver, right ? "Button_right" : "Button_left");
  driver.wait(0.4f);
}

reef::Image RoomScenario::screen(reef::AutomationDriver& driver) {
  // The same file is overwritten at each call; the returned image is a copy in memory and stays as
  // it was.
  const std::string file = reef::FileUtils::instance().writablePath() + "room_screen.png";
  reef::Image image;
  EXPECT_TRUE(driver.screenshot(file));
  EXPECT_TRUE(image.initWithFile(file));
  return image;
}

reef::Color4B RoomScenario::screenColourOf(const reef::Image& screen, const MonsterBase* monster, int x,
                                           int y) {
  const reef::ui::ImageView* picture = monster->getImage();
  const float height = picture->getContentSize().height;
  // Picture rows count down from the top while node y grows upwards, and the half aims at the
  // pixel's middle: in a picture 60 high, row 0 is at y 59.5.
  const reef::Vec2 window = toWindow(
      picture->convertToWorldSpace({static_cast<float>(x) + 0.5f, height - static_cast<float>(y) - 0.5f}));
  // Window y counts from the bottom and image rows from the top, so on a screen 960 high, window y
  // 959 is row 0.
  return screen.pixel(static_cast<int>(window.x), screen.height() - 1 - static_cast<int>(window.y));
}

EItemUseType RoomScenario::useOf(int type) { return profile().getItemUse(type); }

// Counts over the whole recording, with `file` matched exactly. To test a single action, compare
// the counts before and after it.
size_t RoomScenario::effectPlays(const std::string& file) {
  size_t count = 0;
  for (const reef::AudioCall& call : audio().calls())
    count += call.operation == "playEffect" && call.file == file;
  return count;
}

std::vector<MonsterBase*> ofType(const std::vector<MonsterBase*>& monsters, int type) {
  std::vector<MonsterBase*> found;
  for (MonsterBase* monster : monsters) {
    if (monster->getMonsterType() == type) found.push_back(monster);
  }
  return found;
}

// The whole list is repeated, A B A B and not A A B B, so each blemish is left alone between its
// two visits.
std::vector<MonsterBase*> twice(const std::vector<MonsterBase*>& monsters) {
  std::vector<MonsterBase*> both = monsters;
  both.insert(both.end(), monsters.begin(), monsters.end());
  return both;
}

}  // namespace scenario
