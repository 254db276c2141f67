#include "Monkey.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/HomeForm.h"
#include "GUI/UIManager.h"
#include "GUI/WindowId.h"
#include "Platform/SupSDK.h"
#include "SceneManager.h"
#include "Support/Notifications.h"
#include "anim/SkeletonAnimation.h"
#include "base/FileUtils.h"
#include "base/JsonText.h"
#include "base/NotificationCenter.h"
#include "base/SettingsStore.h"
#include "base/ValueObjects.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "ui/Widget.h"

namespace monkey {
namespace {

constexpr int kWayBackFrames = 600;  // 10 s
constexpr uint64_t kWayBackEvery = 2500;
// Long runs say how far they are, so that a run cut short still has figures.
constexpr uint64_t kReportEvery = 25000;
constexpr int kGiftBoxTag = 90000;
constexpr int kToolTypes = 50;  // tool images carry their tool type as tag

// Forms that open over a screen; a child taps what is in front.
constexpr WINDOW_ID kPopups[] = {WINDOW_DIALOG,     WINDOW_LUCKY,    WINDOW_VIDEO,          WINDOW_BUY_TIP,
                                 WINDOW_UNLOCK_TIP, WINDOW_WELLDONE, WINDOW_CONGRATULATION, WINDOW_HOUSE,
                                 WINDOW_PHOTO,      WINDOW_MAGAZINE};
constexpr WINDOW_ID kRooms[] = {WINDOW_SPA, WINDOW_MAKEUP, WINDOW_DRESS, WINDOW_DRESS_BOY, WINDOW_CAMERA};

std::string pointText(reef::Vec2 point) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f %.1f", point.x, point.y);
  return text;
}

bool knownScene(ESceneID scene) {
  return scene == SCENE_LOGO || scene == SCENE_HOME || scene == SCENE_SELECT || scene == SCENE_GAME;
}

std::string placeName(ESceneID scene) {
  static const char* const kRoomNames[] = {"spa room", "makeup room", "dress room", "photo room",
                                           "boy's dress room"};
  switch (scene) {
    case SCENE_LOGO:
      return "logo";
    case SCENE_HOME:
      return "title screen";
    case SCENE_SELECT:
      return "house hub";
    case SCENE_GAME:
      if (Player* player = EntityMgr::instance()->getPlayer()) {
        if (player->currentRoom >= 0 && player->currentRoom < 5) return kRoomNames[player->currentRoom];
      }
      return "room";
    default:
      return "scene " + std::to_string(scene);
  }
}

const char* const kConsumableKeys[] = {Player::kShampooKey, Player::kConditionerKey, Player::kFaceWashKey};

// Entry ids owned in a settings document's values, or in the live store.
std::set<int> ownedIn(const rapidjson::Value& values) {
  std::set<int> owned;
  const std::string prefix = Player::kSubMenuKeyPrefix;
  for (const auto& member : values.GetObject()) {
    const std::string key(member.name.GetString(), member.name.GetStringLength());
    if (!key.starts_with(prefix) || !member.value.IsObject()) continue;
    const auto entry = member.value.FindMember("bool");
    if (entry != member.value.MemberEnd() && entry->value.IsBool() && entry->value.GetBool())
      owned.insert(std::atoi(key.c_str() + prefix.size()));
  }
  return owned;
}

std::set<int> ownedInStore() {
  std::set<int> owned;
  reef::SettingsStore& store = reef::SettingsStore::instance();
  const std::string prefix = Player::kSubMenuKeyPrefix;
  for (const std::string& key : store.keys()) {
    if (key.starts_with(prefix) && store.typeOf(key) == reef::SettingsStore::Type::Bool && store.getBool(key))
      owned.insert(std::atoi(key.c_str() + prefix.size()));
  }
  return owned;
}

int unitsInStore() {
  int units = 0;
  for (const char* key : kConsumableKeys)
    units += std::max(reef::SettingsStore::instance().getInteger(key, 0), 0);
  return units;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

}  // namespace

Monkey::Monkey(reef::AutomationDriver& driver, uint32_t seed, reef::Size screen,
               const std::string& scriptPath)
    : driver_(driver), random_(seed), screen_(screen), script_(scriptPath, std::ios::trunc) {
  script_ << "# monkey seed " << seed << ": replay with lagoona --headless --size "
          << static_cast<int>(screen.width) << "x" << static_cast<int>(screen.height)
          << " --seed 1 --data-dir A_COPY_OF_THE_STARTING_DATA_FOLDER --script THIS_FILE\n";
  notify::observe(this, notify::kGoldChanged, [this](reef::Ref* object) {
    if (auto* total = dynamic_cast<reef::IntegerObject*>(object)) onGoldChanged(total->value());
  });
}

Monkey::~Monkey() { reef::NotificationCenter::instance().removeAllObservers(this); }

void Monkey::record(const std::string& line) {
  script_ << line << '\n';
  script_.flush();  // a crash keeps every line so far
}

reef::Vec2 Monkey::randomPoint() {
  std::uniform_real_distribution<float> x(0, screen_.width), y(0, screen_.height);
  return {x(random_), y(random_)};
}

reef::Vec2 Monkey::centreOf(reef::Node* node) { return reef::AutomationDriver::windowRectOf(node).center(); }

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

namespace {

// `entries` gets the targets inside scroll views: the shop's and the
// sub-menus' entries, which is where gold is spent.
void collectTargets(reef::Node* node, const reef::Size& screen, std::vector<reef::Node*>& out,
                    std::vector<reef::Node*>* entries = nullptr, bool inList = false) {
  if (!node->isVisible()) return;
  auto* widget = dynamic_cast<reef::ui::Widget*>(node);
  const bool touchable =
      (widget && widget->isTouchEnabled() && widget->isEnabled()) || node->getTag() == kGiftBoxTag;
  if (touchable) {
    const reef::Rect rect = reef::AutomationDriver::windowRectOf(node);
    const reef::Vec2 centre = rect.center();
    // Full-screen touch blockers are no target; off-screen widgets cannot be tapped.
    const bool blocker = rect.size.width * rect.size.height > 0.6f * screen.width * screen.height;
    if (!blocker && rect.size.width > 2 && rect.size.height > 2 && centre.x >= 0 && centre.y >= 0 &&
        centre.x < screen.width && centre.y < screen.height) {
      out.push_back(node);
      if (inList && entries) entries->push_back(node);
    }
  }
  inList = inList || std::string_view(node->typeName()) == "ScrollView";
  for (reef::Node* child : node->getChildren()) collectTargets(child, screen, out, entries, inList);
}

// Tool images: pictures tagged with their tool type; the play form takes
// their touches itself.
void collectTools(reef::Node* node, const reef::Size& screen, std::vector<reef::Node*>& out) {
  if (!node->isVisible()) return;
  if (node->getTag() >= 0 && node->getTag() < kToolTypes &&
      std::string_view(node->typeName()) == "ImageView") {
    const reef::Vec2 centre = reef::AutomationDriver::windowRectOf(node).center();
    if (centre.x >= 0 && centre.y >= 0 && centre.x < screen.width && centre.y < screen.height)
      out.push_back(node);
  }
  for (reef::Node* child : node->getChildren()) collectTools(child, screen, out);
}

void collectLists(reef::Node* node, const reef::Size& screen, std::vector<reef::Node*>& out) {
  if (!node->isVisible()) return;
  if (std::string_view(node->typeName()) == "ScrollView") {
    const reef::Vec2 centre = reef::AutomationDriver::windowRectOf(node).center();
    if (centre.x >= 0 && centre.y >= 0 && centre.x < screen.width && centre.y < screen.height)
      out.push_back(node);
  }
  for (reef::Node* child : node->getChildren()) collectLists(child, screen, out);
}

}  // namespace

// A list (the shop, a sub-menu) swiped along, to bring its other entries in.
void Monkey::scrollAList() {
  std::vector<reef::Node*> lists;
  if (reef::Scene* scene = reef::Director::instance().getRunningScene()) collectLists(scene, screen_, lists);
  if (lists.empty()) return drag(randomPoint(), randomPoint());
  const reef::Rect rect = reef::AutomationDriver::windowRectOf(
      lists[std::uniform_int_distribution<size_t>(0, lists.size() - 1)(random_)]);
  const reef::Vec2 centre = rect.center();
  const float along = std::uniform_real_distribution<float>(-0.4f, 0.4f)(random_);
  const bool wide = rect.size.width >= rect.size.height;
  const reef::Vec2 offset =
      wide ? reef::Vec2{rect.size.width * along, 0} : reef::Vec2{0, rect.size.height * along};
  drag(centre - offset, centre + offset);
}

std::vector<reef::Vec2> Monkey::targets() {
  std::vector<reef::Node*> found;
  for (WINDOW_ID id : kPopups) {
    if (Form* popup = UIManager::instance()->findForm(id)) collectTargets(popup, screen_, found);
  }
  // Three taps in four go to the popup in front; the rest anywhere.
  const bool popupOnly = !found.empty() && random_() % 4 != 0;
  if (!popupOnly) {
    found.clear();
    std::vector<reef::Node*> entries;
    if (reef::Scene* scene = reef::Director::instance().getRunningScene())
      collectTargets(scene, screen_, found, &entries);
    // Half the taps go to a list's entries while one shows.
    if (!entries.empty() && random_() % 2 == 0) found.swap(entries);
  }
  std::vector<reef::Vec2> points;
  for (reef::Node* node : found) points.push_back(centreOf(node));
  // The title screen's start button is an animation with an outline, no widget.
  auto* home = dynamic_cast<HomeForm*>(UIManager::instance()->findForm(WINDOW_HOME));
  if (!popupOnly && home && home->getStartAnimation() && home->getStartOutline()) {
    reef::Vec2 centre;
    const auto& vertices = home->getStartOutline()->vertices;
    for (const reef::Vec2& vertex : vertices) centre += vertex;
    if (!vertices.empty()) {
      const reef::Vec2 start = reef::Director::instance().designToWindow(
          home->getStartAnimation()->convertToWorldSpace(centre / static_cast<float>(vertices.size())));
      points.insert(points.end(), points.size() + 1, start);  // as likely as all the rest
    }
  }
  return points;
}

void Monkey::tapSomeTarget() {
  const std::vector<reef::Vec2> found = targets();
  if (found.empty()) return tapAt(randomPoint());
  tapAt(found[std::uniform_int_distribution<size_t>(0, found.size() - 1)(random_)]);
}

void Monkey::drag(reef::Vec2 from, reef::Vec2 to) {
  reef::Vec2 point = from;
  record("press " + pointText(point));
  driver_.press(point);
  ++figures_.events;
  const int steps = std::uniform_int_distribution<int>(2, 16)(random_);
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

// A tool image of the room's tool bar dragged over the heroine in the middle.
void Monkey::dragATool() {
  std::vector<reef::Node*> tools;
  for (WINDOW_ID id : kRooms) {
    Form* room = UIManager::instance()->findForm(id);
    if (!room) continue;
    collectTools(room, screen_, tools);
  }
  if (tools.empty()) return drag(randomPoint(), randomPoint());
  const reef::Vec2 from =
      centreOf(tools[std::uniform_int_distribution<size_t>(0, tools.size() - 1)(random_)]);
  std::uniform_real_distribution<float> x(screen_.width * 0.2f, screen_.width * 0.8f),
      y(screen_.height * 0.25f, screen_.height * 0.75f);
  drag(from, {x(random_), y(random_)});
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

void Monkey::keyBack() {
  record("key back");
  driver_.keyBack();
  ++figures_.events;
  ++figures_.frames;
}

void Monkey::video(const std::string& result, const std::string& kind) {
  record("video " + result + " " + kind);
  driver_.video(result, kind);
  ++figures_.events;
  if (result == "0") ++figures_.videosWatched;
}

void Monkey::answerVideoRequests() {
  const auto& calls = SupSDK::instance()->getHostCalls().calls();
  std::vector<std::string> asked;
  for (auto call = calls.rbegin(); call != calls.rend() && &*call != lastHostCall_; ++call) {
    if (call->name == "playVideo" && !call->args.empty()) asked.push_back(call->args.front());
  }
  if (!calls.empty()) lastHostCall_ = &calls.back();
  for (const std::string& kind : asked) {
    if (kind == SupSDK::kVideoKindGift) ++figures_.giftBoxes;
    // Mostly watched to the end; now and then broken off, or never answered.
    const int roll = std::uniform_int_distribution<int>(0, 19)(random_);
    if (roll < 17) {
      frames(std::uniform_int_distribution<int>(1, 20)(random_));
      video("0", kind);
    } else if (roll < 19) {
      video("1", kind);
    }
  }
}

void Monkey::playOne() {
  const int roll = std::uniform_int_distribution<int>(0, 99)(random_);
  if (roll < 15) {
    tapAt(randomPoint());
  } else if (roll < 55) {
    tapSomeTarget();
  } else if (roll < 70) {
    dragATool();
  } else if (roll < 72) {
    drag(randomPoint(), randomPoint());
  } else if (roll < 75) {
    scrollAList();
  } else if (roll < 79) {
    twoFingers();
  } else if (roll < 85) {
    keyBack();
  } else if (roll < 87) {
    // Results nobody asked for, of every kind.
    static const char* const kResults[] = {"0", "1", "-1"};
    static const char* const kKinds[] = {SupSDK::kVideoKindItem, SupSDK::kVideoKindGift, "Unknown"};
    video(kResults[random_() % 3], kKinds[random_() % 3]);
  } else if (roll < 93) {
    // Time for animations and scene switches to play out.
    frames(std::uniform_int_distribution<int>(1, 30)(random_));
  } else {
    frames(1);
  }
  answerVideoRequests();
}

void Monkey::onGoldChanged(int total) {
  Player* player = EntityMgr::instance()->getPlayer();
  const int before = announcedGold_.value_or(player ? player->totalGold : total);
  announcedGold_ = total;
  if (total > before) {
    ++figures_.rewards;
  } else if (total < before) {
    // The purchase is saved before it is announced.
    const std::set<int> ownedNow = ownedInStore();
    const int unitsNow = unitsInStore();
    if (ownedNow.size() > owned_.size()) {
      ++figures_.purchases;
      owned_ = ownedNow;
    } else if (unitsNow > consumableUnits_) {
      ++figures_.refills;
    }
    consumableUnits_ = unitsNow;
  }
}

bool Monkey::checkSavedFile() {
  const std::string& path = reef::SettingsStore::instance().path();
  struct stat now = {};
  if (::stat(path.c_str(), &now) != 0) return true;  // nothing saved yet
  if (sameFile(now, savedStat_)) return true;
  savedStat_ = now;
  const std::optional<std::string> text = reef::FileUtils::instance().readText(path);
  rapidjson::Document settings;
  if (!text || reef::parseJsonText(settings, *text) || !settings.IsObject() ||
      !settings.HasMember("values") || !settings["values"].IsObject()) {
    failure_ = "the settings file is not a valid store";
    return false;
  }
  const auto& values = settings["values"];
  Player* player = EntityMgr::instance()->getPlayer();
  const auto gold = values.FindMember(Player::kTotalGoldKey);
  if (player && gold != values.MemberEnd() && gold->value.IsObject() && gold->value.HasMember("int") &&
      gold->value["int"].IsInt() && gold->value["int"].GetInt() != player->totalGold) {
    failure_ = "the gold is " + std::to_string(player->totalGold) + " but " +
               std::to_string(gold->value["int"].GetInt()) + " is saved";
    return false;
  }
  const std::set<int> owned = ownedIn(values);
  for (int entry : owned_) {
    if (!owned.count(entry)) {
      failure_ = "entry " + std::to_string(entry) + " was owned and is not any more";
      return false;
    }
  }
  figures_.prizes += owned.size() - owned_.size();  // purchases moved owned_ already
  owned_ = owned;
  consumableUnits_ = unitsInStore();
  return true;
}

bool Monkey::check() {
  const ESceneID scene = SceneManager::instance()->getCurrentSceneId();
  if (!knownScene(scene)) {
    failure_ = "the scene is " + std::to_string(scene) + ", not one of the known ones";
    return false;
  }
  const uint64_t played = figures_.events - eventsAtLastCheck_;
  eventsAtLastCheck_ = figures_.events;
  figures_.places[placeName(scene)] += played;
  if (Player* player = EntityMgr::instance()->getPlayer()) {
    if (player->totalGold < 0) {
      failure_ = "the gold is " + std::to_string(player->totalGold);
      return false;
    }
    if (announcedGold_ && player->totalGold != *announcedGold_) {
      failure_ = "the gold is " + std::to_string(player->totalGold) + " but the economy announced " +
                 std::to_string(*announcedGold_);
      return false;
    }
  }
  const bool luckyDrawOpen = UIManager::instance()->findForm(WINDOW_LUCKY) != nullptr;
  if (luckyDrawOpen && !luckyDrawOpen_) ++figures_.luckyDraws;
  luckyDrawOpen_ = luckyDrawOpen;
  return checkSavedFile();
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
    // A box over a box: the one in front takes the tap, so the two buttons
    // take turns (an OK over the leave question has to go first).
    const bool okFirst = (frame / 30) % 2 == 0;
    const char* first = okFirst ? "Button_ok" : "Button_yes";
    const char* second = okFirst ? "Button_yes" : "Button_ok";
    reef::Node* yes = reef::AutomationDriver::findFrontMostVisible(first);
    if (!yes) yes = reef::AutomationDriver::findFrontMostVisible(second);
    if (yes) {
      tapAt(centreOf(yes));
    } else {
      keyBack();
    }
    frames(29);
  }
  failure_ = "no way back to the title screen within 10 s from scene " +
             std::to_string(SceneManager::instance()->getCurrentSceneId());
  return SceneManager::instance()->getCurrentSceneId() == SCENE_HOME;
}

bool Monkey::run(uint64_t events) {
  const auto start = std::chrono::steady_clock::now();
  // Past the logo, as a child would start.
  record("wait 3.5");
  driver_.wait(3.5f);
  owned_ = ownedInStore();
  consumableUnits_ = unitsInStore();
  uint64_t nextWayBack = kWayBackEvery;
  uint64_t nextReport = kReportEvery;
  bool ok = check();
  while (ok && figures_.events < events) {
    playOne();
    ok = check();
    if (ok && figures_.events >= nextWayBack) {
      nextWayBack += kWayBackEvery;
      ok = findWayBack() && check();
    }
    if (figures_.events >= nextReport) {
      nextReport += kReportEvery;
      figures_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      std::printf("monkey so far: %s\n", summary(figures_).c_str());
      std::fflush(stdout);
    }
  }
  if (ok) ok = findWayBack() && check();
  figures_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return ok;
}

std::string summary(const Figures& figures) {
  std::string places;
  for (const auto& [place, events] : figures.places)
    places += (places.empty() ? "" : ", ") + place + " " + std::to_string(events);
  char text[512];
  std::snprintf(
      text, sizeof text,
      "%llu events, %llu frames, %llu ways back, %.1f s (%.0f events/s); %llu purchases, %llu refills, "
      "%llu rewards, %llu prizes, %llu gift boxes, %llu lucky draws, %llu videos watched; reached: ",
      static_cast<unsigned long long>(figures.events), static_cast<unsigned long long>(figures.frames),
      static_cast<unsigned long long>(figures.wayBackChecks), figures.seconds,
      figures.seconds > 0 ? static_cast<double>(figures.events) / figures.seconds : 0.0,
      static_cast<unsigned long long>(figures.purchases), static_cast<unsigned long long>(figures.refills),
      static_cast<unsigned long long>(figures.rewards), static_cast<unsigned long long>(figures.prizes),
      static_cast<unsigned long long>(figures.giftBoxes), static_cast<unsigned long long>(figures.luckyDraws),
      static_cast<unsigned long long>(figures.videosWatched));
  return text + places;
}

}  // namespace monkey
