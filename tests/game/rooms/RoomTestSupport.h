// Shared set-up of the room tests: the tool tests' world (headless GL, the
// built asset tree, recorded sounds, a player profile) with the rooms'
// fixture configuration searched first, a host whose rewarded video can be
// switched on and off, and a small play form built in code: a tool bar, a
// sub-menu panel with its 100-unit template and list, and page dots.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GUI/Game/GameForm.h"
#include "GUI/Game/MenuControl.h"
#include "Platform/Host.h"
#include "Platform/SupSDK.h"
#include "anim/LayoutNodeFactories.h"
#include "base/NotificationCenter.h"
#include "base/ValueObjects.h"
#include "game/tools/ToolTestSupport.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/ScrollView.h"
#include "ui/TextAtlas.h"

namespace room_testing {

using reef::Vec2;
using TouchType = reef::ui::Widget::TouchEventType;

class VideoHost : public Host {
 public:
  explicit VideoHost(const bool& ready) : ready_(ready) {}
  std::optional<bool> hasVideoAd() override { return ready_; }

 private:
  const bool& ready_;
};

// A room form with the shared widgets of a room layout, made in code.
class TestRoomForm : public GameForm {
 public:
  static constexpr float kListHeight = 300;

  explicit TestRoomForm(WINDOW_ID id = WINDOW_SPA) : GameForm(id) {}
  static TestRoomForm* create(WINDOW_ID id = WINDOW_SPA) {
    auto* form = new TestRoomForm(id);
    return reef::autoreleasedIfInitialized(form, form->init());
  }

  bool init() override {
    if (!GameForm::init()) return false;
    toolBarPanel = reef::ui::Layout::create();
    addChild(toolBarPanel);
    subMenuPanel = reef::ui::Layout::create();
    subMenuPanel->setPosition({500, 250});
    addChild(subMenuPanel);
    auto* templ = reef::ui::ImageView::create();
    templ->setName(kTemplateName);
    templ->setContentSize({100, 100});
    templ->setPosition({70, 400});
    templ->setVisible(false);
    subMenuPanel->addChild(templ);
    subMenuList = reef::ui::ScrollView::create();
    subMenuList->setContentSize({120, kListHeight});
    subMenuList->setPosition({10, 20});
    subMenuPanel->addChild(subMenuList);
    pageDotPanel = reef::ui::Layout::create();
    for (int i = 0; i < 3; ++i) {
      auto* dot = reef::ui::ImageView::create(kPageDotOff);
      dot->setTag(i);
      pageDotPanel->addChild(dot);
    }
    addChild(pageDotPanel);
    pageCount = 3;
    return true;
  }

  // A tool of the type, its image on the tool bar at `home`, touches through the play form.
  ItemBase* addTool(EGameItemType type, Vec2 home) {
    auto* image = reef::ui::ImageView::create("res/tools/tool.png");
    image->setPosition(home);
    image->setTouchEnabled(true);
    toolBarPanel->addChild(image);
    ItemBase* tool = ItemFactory::instance()->Create(type, image, nullptr);
    if (!tool) return nullptr;
    itemTable[type] = tool;
    image->setTag(type);
    image->addTouchEventListener([this](reef::Ref* s, TouchType t) { onItemTouchListener(s, t); });
    addChild(tool);
    return tool;
  }

  void selectTool(ItemBase* tool) { currentItem = tool; }
  void setPage(int page) { currentPage = page; }
  int missionType() const { return missionItemType; }
  void setPending(int id) { pendingSubMenuItemId = id; }
  reef::ui::Layout* dots() const { return pageDotPanel; }
  std::vector<std::string> refreshedBackgrounds;

  void RefreshBackgroundImage(int id) override { refreshedBackgrounds.push_back(std::to_string(id)); }
};

class RoomTest : public tool_testing::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    if (!audio) return;
    reef::FileUtils::instance().setSearchPaths({roomsFixture(), fixtureRoot(), "res"});
    reef::registerAnimLayoutFactories();  // the particles of the menu bar's layout
    // The profile again, from the rooms' configuration.
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::instance()->purgeAll();
    player = EntityMgr::instance()->createPlayer();
    player->totalGold = 100;
    bridge = SupSDK::instance();
    bridge->setHost(std::make_unique<VideoHost>(videoReady));
    audio->clearCalls();
    reef::clearErrorLines();
  }

  void TearDown() override {
    SupSDK::destroyInstance();
    ToolTest::TearDown();
  }

  static std::string roomsFixture() {
    return (std::filesystem::path(LAGOONA_SOURCE_DIR) / "tests/game/rooms/fixtures").string();
  }

  TestRoomForm* addForm(WINDOW_ID id = WINDOW_SPA) {
    TestRoomForm* form = TestRoomForm::create(id);
    scene->addChild(form, 3);
    return form;
  }

  static reef::Node* badgeOf(GameForm* form, int id) {
    reef::Node* entry = form->getSubMenuList()->getChildByTag(id);
    return entry ? entry->getChildByTag(GameForm::kBadgeTag) : nullptr;
  }
  static std::string badgeImage(GameForm* form, int id) {
    auto* badge = dynamic_cast<reef::ui::ImageView*>(badgeOf(form, id));
    return badge && badge->isVisible() ? badge->getRenderFile() : "";
  }

  // Began and ended on a widget, as a tap delivers them.
  static void tapWidget(GameForm* form, reef::Node* widget, bool subMenu) {
    for (TouchType phase : {TouchType::Began, TouchType::Ended}) {
      subMenu ? form->onSubMenuItemTouchListener(widget, phase) : form->onItemTouchListener(widget, phase);
    }
  }

  // What a fresh launch would read back from the settings file.
  std::unique_ptr<reef::SettingsStore> storeOnDisk() const {
    auto store = std::make_unique<reef::SettingsStore>();
    store->open(temp.file("settings.json"));
    return store;
  }

  bool videoReady = true;
  SupSDK* bridge = nullptr;
};

}  // namespace room_testing
