/*
 * Plays seeded random input on the running game and stops at the first broken invariant. run()
 * waits out the logo, then loops: playOne() draws an action, its helpers write each script line
 * before the driver acts on it, and check() compares the live game with its settings file. At
 * intervals, and once at the end, findWayBack() must reach the title screen. The event count in
 * figures_ drives the loop as well as the report. The choices all draw from random_, so adding or
 * reordering a draw changes what a seed plays.
 */
#include "Monkey.h"

#include <rapidjson/document.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "base/FileUtils.h"
#include "base/SettingsStore.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace monkey {
namespace {

// findWayBack() spends 30 frames a round, so this allows 20 rounds.
constexpr int kWayBackFrames = 600;  // 10 s
constexpr uint64_t kWayBackEvery = 2500;

std::string pointText(reef::Vec2 point) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f %.1f", point.x, point.y);
  return text;
}

// Walks the tree parent first. A hidden node ends the walk for its whole subtree, so a visible
// button inside a hidden panel is not collected.
void collectButtons(reef::Node* node, std::vector<reef::Node*>& buttons) {
  if (!node->isVisible()) return;
  if (std::string(node->typeName()) == "Button") buttons.push_back(node);
  for (reef::Node* child : node->getChildren()) collectButtons(child, buttons);
}

bool knownScene(ESceneID scene) {
  return scene == SCENE_LOGO || scene == SCENE_HOME || scene == SCENE_SELECT || scene == SCENE_GAME;
}

}  // namespace

Monkey::Monkey(reef::AutomationDriver& driver, uint32_t seed, reef::Size screen,
               const std::string& scriptPath)
    : driver_(driver), random_(seed), screen_(screen), script_(scriptPath, std::ios::trunc) {
  script_ << "# monkey seed " << seed << ": replay with lagoona --headless --size "
          << static_cast<int>(screen.width) << "x" << static_cast<int>(screen.height)
          << " --seed 1 --data-dir EMPTY_FOLDER --script THIS_FILE\n";
}

void Monkey::record(const std::string& line) {
  script_ << line << '\n';
  script_.flush();  // a crash keeps every line so far
}

reef::Vec2 Monkey::randomPoint() {
  std::uniform_real_distribution<float> x(0, screen_.width), y(0, screen_.height);
  return {x(random_), y(random_)};
}

void Monkey::frames(int count) {
  record("frames " + std::to_string(count));
  driver_.frames(count);
  figures_.frames += static_cast<uint64_t>(count);
}

// The frame between press and release lets the game run once with the finger down. A tap counts as
// two events.
void Monkey::tapAt(reef::Vec2 point) {
  record("press " + pointText(point));
  driver_.press(point);
  frames(1);
  record("release " + pointText(point));
  driver_.release(point);
  figures_.events += 2;
}

// Without a running scene or a visible button it falls back to a random point, which also keeps
// size() - 1 from wrapping round below.
void Monkey::tapSomeButton() {
  std::vector<reef::Node*> buttons;
  if (reef::Scene* scene = reef::Director::instance().getRunningScene()) collectButtons(scene, buttons);
  if (buttons.empty()) return tapAt(randomPoint());
  reef::Node* button = buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random_)];
  tapAt(reef::AutomationDriver::windowRectOf(button).center());
}

// A drag counts its moves plus the press and the release, so 4 to 14 events. A frame runs after
// every fourth move: 12 moves take 3 frames, while 2 or 3 moves run none before the release.
void Monkey::drag() {
  reef::Vec2 point = randomPoint();
  record("press " + pointText(point));
  driver_.press(point);
  ++figures_.events;
  const int steps = std::uniform_int_distribution<int>(2, 12)(random_);
  const reef::Vec2 to = randomPoint();
  const reef::Vec2 from = point;
  for (int i = 1; i <= steps; ++i) {
    point = reef::Vec2::lerp(from, to, static_cast<float>(i) / steps);
    record("move " + pointText(point));
    driver_.move(point);
    ++figures_.events;
    // Several moves a frame, as a quick finger gives.
    if (i % 4 == 0) frames(1);
  }
  record("release " + pointText(point));
  driver_.release(point);
  ++figures_.events;
}

void Monkey::twoFingers() {
  reef::Vec2 a = randomPoint(), b = randomPoint();
  record("press " + pointText(a) + " 0");
  driver_.press(a, 0);
  record("press " + pointText(b) + " 1");
  driver_.press(b, 1);
  frames(1);
  for (int i = 0; i < 3; ++i) {
    a = a + reef::Vec2{8, -5};
    b = b + reef::Vec2{-6, 9};
    record("move " + pointText(a) + " 0");
    driver_.move(a, 0);
    record("move " + pointText(b) + " 1");
    driver_.move(b, 1);
  }
  // Fingers lift in either order.
  const bool firstUpFirst = random_() % 2 == 0;
  for (int finger : {firstUpFirst ? 0 : 1, firstUpFirst ? 1 : 0}) {
    const reef::Vec2 point = finger == 0 ? a : b;
    record("release " + pointText(point) + " " + std::to_string(finger));
    driver_.release(point, finger);
  }
  figures_.events += 10;
}

// One roll of 0 to 99 picks the action: 30% random taps, 25% buttons, 15% drags, 8% two fingers,
// 7% back keys, 4% video results, 3% longer waits and 8% single frames. The last two add no
// events, so run() may need more rounds for the same count.
void Monkey::playOne() {
  const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
  if (roll < 30) {
    tapAt(randomPoint());
  } else if (roll < 55) {
    tapSomeButton();
  } else if (roll < 70) {
    drag();
  } else if (roll < 78) {
    twoFingers();
  } else if (roll < 85) {
    record("key back");
    driver_.keyBack();
    ++figures_.events;
    ++figures_.frames;
  } else if (roll < 89) {
    static const char* const kResults[] = {"0", "1", "-1"};
    static const char* const kKinds[] = {SupSDK::kVideoKindItem, SupSDK::kVideoKindGift, "Unknown"};
    const std::string result = kResults[random_() % 3], kind = kKinds[random_() % 3];
    record("video " + result + " " + kind);
    driver_.video(result, kind);
    ++figures_.events;
  } else if (roll < 92) {
    // Now and then time for animations and scene switches to play out.
    frames(std::uniform_int_distribution<int>(1, 30)(random_));
  } else {
    frames(1);
  }
}

// A settings file that cannot be read as text is passed over, but one that is read must parse and
// hold an object under "values". Gold is compared right after the action, so a change must be
// saved by then: 30 in the player and 20 in the file fails.
bool Monkey::check() {
  const ESceneID scene = SceneManager::instance()->getCurrentSceneId();
  if (!knownScene(scene)) {
    failure_ = "the scene is " + std::to_string(scene) + ", not one of the known ones";
    return false;
  }
  const std::optional<std::string> text =
      reef::FileUtils::instance().readText(reef::SettingsStore::instance().path());
  // -1 means no whole-number gold was found in the file, and it switches off both gold tests
  // below.
  int savedGold = -1;
  if (text) {
    rapidjson::Document settings;
    settings.Parse(text->c_str());
    // The order matters: HasMember may be asked only of an object, and operator[] only for a
    // member that is there.
    if (settings.HasParseError() || !settings.IsObject() || !settings.HasMember("values") ||
        !settings["values"].IsObject()) {
      failure_ = "the settings file is not a valid store";
      return false;
    }
    const auto& values = settings["values"];
    if (values.HasMember(Player::kTotalGoldKey) && values[Player::kTotalGoldKey].IsObject() &&
        values[Player::kTotalGoldKey].HasMember("int") && values[Player::kTotalGoldKey]["int"].IsInt()) {
      savedGold = values[Player::kTotalGoldKey]["int"].GetInt();
    }
  }
  if (Player* player = EntityMgr::instance()->getPlayer()) {
    if (player->totalGold < 0 && savedGold >= 0) {
      failure_ = "the gold is " + std::to_string(player->totalGold);
      return false;
    }
    if (savedGold >= 0 && player->totalGold != savedGold) {
      failure_ = "the gold is " + std::to_string(player->totalGold) + " but " + std::to_string(savedGold) +
                 " is saved";
      return false;
    }
  }
  return true;
}

bool Monkey::findWayBack() {
  ++figures_.wayBackChecks;
  for (int frame = 0; frame < kWayBackFrames; frame += 30) {
    const ESceneID scene = SceneManager::instance()->getCurrentSceneId();
    if (scene == SCENE_HOME) return true;
    if (scene == SCENE_LOGO) {
      frames(30);
      continue;
    }
    reef::Node* yes = reef::AutomationDriver::findFrontMostVisible("Button_yes");
    if (!yes) yes = reef::AutomationDriver::findFrontMostVisible("Button_ok");
    if (yes) {
      tapAt(reef::AutomationDriver::windowRectOf(yes).center());
    } else {
      record("key back");
      driver_.keyBack();
      ++figures_.events;
    }
    // The tap above has already run one frame, so 29 more make up the 30 of this round.
    frames(29);
  }
  failure_ = "no way back to the title screen within 10 s from scene " +
             std::to_string(SceneManager::instance()->getCurrentSceneId());
  // The last round ends without a look at the scene, so the title screen may have been reached
  // only now.
  return SceneManager::instance()->getCurrentSceneId() == SCENE_HOME;
}

// An action is not cut short when the count is reached, so the total may pass `events`: from 4999,
// a drag of 12 moves ends at 5013.
bool Monkey::run(uint64_t events) {
  const auto start = std::chrono::steady_clock::now();
  // Past the logo, as a child would start.
  record("wait 3.5");
  driver_.wait(3.5f);
  uint64_t nextWayBack = kWayBackEvery;
  bool ok = true;
  while (ok && figures_.events < events) {
    playOne();
    ok = check();
    if (ok && figures_.events >= nextWayBack) {
      nextWayBack += kWayBackEvery;
      ok = findWayBack() && check();
    }
  }
  if (ok) ok = findWayBack() && check();
  figures_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return ok;
}

}  // namespace monkey
