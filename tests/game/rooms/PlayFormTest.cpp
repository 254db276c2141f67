// The play form's tool touches, sub-menu, badges, unlocks and mission check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "GUI/BuyTipForm.h"
#include "GUI/Game/PersonLayer.h"
#include "GUI/UIFactory.h"
#include "GUI/VideoForm.h"
#include "Support/Notifications.h"
#include "game/rooms/RoomTestSupport.h"

namespace room_testing {
namespace {

// Works on a TestRoomForm, which lets a test add tools of its own choice. The profile starts with
// 100 gold, which the sums below count on.
class PlayFormTest : public RoomTest {
 protected:
  // A form whose current tool of `type` shows the sub-menu `entries`.
  struct Menu {
    TestRoomForm* form;
    ItemBase* tool;
  };
  // The tool is selected before the list is filled, because a tapped entry is applied to the
  // current tool. By default the list holds entry 1, free, entry 2, for a video, and entry 3, for
  // gold.
  Menu openMenu(EGameItemType type, const std::vector<int>& entries = {1, 2, 3}) {
    TestRoomForm* form = addForm();
    ItemBase* tool = form->addTool(type, {100, 100});
    form->selectTool(tool);
    form->RefreshSubMenu(entries);
    return {form, tool};
  }
  // Entries carry their sub-menu id as their tag, so the id must be in the list that was built
  // last.
  static void tapEntry(GameForm* form, int entry) {
    tapWidget(form, form->getSubMenuList()->getChildByTag(entry), true);
  }
  // The heroine in the spa room, where her customer wishes for `entry`.
  PersonLayer* heroineWishingFor(int entry) {
    // The wish, its room and the customer are stored before the heroine is built and placed, so
    // that her bubble has a request to show. Mission room and current room must agree for that.
    player->missionItemId = entry;
    player->missionRoom = ROOM_SPA;
    player->currentRoom = ROOM_SPA;
    player->customerId = ROLE_CUSTOMER_0;
    auto* heroine = dynamic_cast<PersonLayer*>(UIFactory::instance()->showPersonForm(ROLE_CUSTOMER_0));
    // Callers assert on the result, since a heroine that could not be built comes back as null.
    if (!heroine) return nullptr;
    scene->addChild(heroine, 2);
    heroine->setPersonPosition({330, 200}, 1.1f);  // her request bubble, in the mission's room
    return heroine;
  }
};

std::vector<float> entryHeightsBelowTop(GameForm* form, const std::vector<int>& ids) {
  // Positions count upwards from the bottom of the inner container, so they shift with its height.
  // Measured down from the top they can be compared between lists of different length.
  const float top = form->getSubMenuList()->getInnerContainerSize().height;
  std::vector<float> below;
  for (int id : ids) below.push_back(top - form->getSubMenuList()->getChildByTag(id)->getPositionY());
  return below;
}

TEST_F(PlayFormTest, SubMenuEntriesStackFromTheTopWithTheirGap) {
  struct Case {
    int room;
    float total;
    std::vector<float> below;
  };
  // gap + (gap + 100) x 3; the boy's room spaces its entries wider.
  const Case cases[] = {{ROOM_SPA, 320, {55, 160, 265}}, {ROOM_DRESS_BOY, 400, {75, 200, 325}}};
  // With a gap of 5 the total is 5 + 3 x 105 = 320, and the first centre lies 5 + 50 = 55 below
  // the top, the next ones 105 further each. With a gap of 25 it is 25 + 3 x 125 = 400, starting
  // at 75 in steps of 125.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    player->currentRoom = c.room;
    TestRoomForm* form = addForm();
    form->RefreshSubMenu({1, 2, 3});
    EXPECT_TRUE(form->getSubMenuPanel()->isVisible());
    EXPECT_EQ(form->getSubMenuList()->getInnerContainerSize().height, c.total);
    EXPECT_EQ(entryHeightsBelowTop(form, {1, 2, 3}), c.below);
    // Centred under the template, which is hidden again after measuring.
    reef::Node* templ = form->getSubMenuPanel()->getChildByName(GameForm::kTemplateName);
    // The template and the entries have different parents, so the template's position goes through
    // world space into the list's space before the two x values are compared.
    const Vec2 templWorld = form->getSubMenuPanel()->convertToWorldSpace(templ->getPosition());
    EXPECT_FLOAT_EQ(form->getSubMenuList()->convertToNodeSpace(templWorld).x,
                    form->getSubMenuList()->getChildByTag(1)->getPositionX());
    EXPECT_FALSE(templ->isVisible());
    form->removeFromParent(true);
  }
}

TEST_F(PlayFormTest, ANewListReplacesTheOldOneAndAShortListFillsTheView) {
  TestRoomForm* form = addForm();
  form->RefreshSubMenu({1, 2, 3});
  form->RefreshSubMenu({4});
  // Entries 1 to 3 are gone and not pushed down: one child is left, and it is the new one.
  EXPECT_EQ(form->getSubMenuList()->getChildren().size(), 1u);
  EXPECT_NE(form->getSubMenuList()->getChildByTag(4), nullptr);
  // One entry is shorter than the 300-unit view: it starts at the view's top.
  EXPECT_EQ(entryHeightsBelowTop(form, {4}), std::vector<float>{55});
}

TEST_F(PlayFormTest, BadgesFollowVideoAvailabilityAndOwnership) {
  // 1 free, 2 video, 3 gold.
  TestRoomForm* form = openMenu(ITEM_TYPE_REPLACE_20).form;
  EXPECT_EQ(badgeOf(form, 1), nullptr);
  EXPECT_EQ(badgeImage(form, 2), GameForm::kVideoBadgeImage);
  EXPECT_EQ(badgeImage(form, 3), GameForm::kLockBadgeImage);

  // No video any more: "UPDATE_FREE" turns the video badge into a lock.
  videoReady = false;
  // The badge changes on the notification alone, without building the list again.
  notify::post(notify::kNoVideo);
  EXPECT_EQ(badgeImage(form, 2), GameForm::kLockBadgeImage);
  EXPECT_EQ(badgeImage(form, 3), GameForm::kLockBadgeImage) << "gold entries keep their lock";
  videoReady = true;
  // Works in the other direction too: once a video is ready, refreshing turns the lock of entry 2
  // back into the video badge.
  form->RefreshIcon();
  EXPECT_EQ(badgeImage(form, 2), GameForm::kVideoBadgeImage);

  // Unlocked by a video, or owned: no badge when the list is built again.
  player->SetVideoSubMenuItemStatusByID(2, true);
  player->SetSubMenuItemStatusByID(3, true);
  form->RefreshSubMenu({1, 2, 3});
  EXPECT_EQ(badgeOf(form, 2), nullptr);
  EXPECT_EQ(badgeOf(form, 3), nullptr);
  // A watched video keeps its entry open when no video can be played any more.
  videoReady = false;
  form->RefreshSubMenu({1, 2, 3});
  EXPECT_EQ(badgeOf(form, 2), nullptr);
  EXPECT_TRUE(form->JudgeSubmenuItemBuy(2));
  // An entry that is open leaves no pending id behind; -1 means that no unlock is under way.
  EXPECT_EQ(form->getPendingSubMenuItemId(), -1);
}

TEST_F(PlayFormTest, BadgesSitWhereTheLookWants) {
  TestRoomForm* form = addForm();
  form->RefreshSubMenu({2, 3});
  for (int id : {2, 3}) {
    auto* entry = dynamic_cast<reef::ui::Widget*>(form->getSubMenuList()->getChildByTag(id));
    reef::Node* badge = badgeOf(form, id);
    ASSERT_NE(badge, nullptr);
    const reef::Size size = entry->getContentSize();
    const bool video = id == 2;
    // Places are fractions of the entry's size: the video badge sits centred near the lower edge,
    // the lock to the right and a little higher. For an entry 100 units high that is y = 10 and y
    // = 20.
    EXPECT_EQ(badge->getPosition(), video ? Vec2(size.width * 0.5f, size.height * 0.1f)
                                          : Vec2(size.width * 0.8f, size.height * 0.2f));
    EXPECT_FLOAT_EQ(badge->getScaleX(), video ? 0.8f : 0.5f);
  }
}

TEST_F(PlayFormTest, LockedEntriesStartTheirUnlockAndOwnedOnesApplyAtOnce) {
  const auto [form, tool] = openMenu(ITEM_TYPE_TOOL_7);
  const int gold = player->totalGold;

  // Not bought: the unlock starts (the buy tip asks) and nothing is applied.
  tapEntry(form, 3);
  // The entry is remembered as pending until its popup is answered, so the later answer knows what
  // to unlock.
  EXPECT_EQ(form->getPendingSubMenuItemId(), 3);
  EXPECT_EQ(tool->getItemImage()->getRenderFile(), "res/tools/tool.png");
  EXPECT_EQ(player->totalGold, gold);
  // This call does more than ask. When the entry is locked it also starts the unlock, so the
  // pending id moves from 3 to 2 here.
  EXPECT_FALSE(form->JudgeSubmenuItemBuy(2)) << "video entry, video ready, not watched";
  EXPECT_EQ(form->getPendingSubMenuItemId(), 2);
  EXPECT_TRUE(form->JudgeSubmenuItemBuy(1));

  // Bought: applied without any popup.
  player->SetSubMenuItemStatusByID(3, true);
  // Clears the id left by the locked entry, so the -1 below shows that the tap on an owned entry
  // set no new one.
  form->resetSubmenuItemID();
  tapEntry(form, 3);
  EXPECT_EQ(form->getPendingSubMenuItemId(), -1);
  EXPECT_EQ(tool->getItemImage()->getRenderFile(), "res/tools/tool_b.png");
  EXPECT_EQ(player->totalGold, gold);
}

// Looks the popup up by its window id each time and gives null when none is open, so it serves to
// check both that a popup came and that it went.
BuyTipForm* buyTip() { return dynamic_cast<BuyTipForm*>(UIManager::instance()->findForm(WINDOW_BUY_TIP)); }
VideoForm* videoPopup() { return dynamic_cast<VideoForm*>(UIManager::instance()->findForm(WINDOW_VIDEO)); }

// How the unlock of a locked entry ends, whichever way its popup is answered.
enum class Answer { kNoOnTheBuyTip, kYesOnTheBuyTip, kPurchaseConfirmed, kVideoPopupClosed, kVideoWatched };

// One way to answer the popup and the state expected afterwards. Tool and entry set the case up;
// the gold, the two flags and the picture are what must hold once the answer is in.
struct UnlockCase {
  const char* name;
  Answer answer;
  EGameItemType tool;
  int entry;  // 2 video, 3 gold
  int gold;
  bool owned, videoUnlocked;
  // The picture the tool shows afterwards: tool_b.png once the variant is applied, tool.png while
  // the tool is unchanged.
  const char* toolImage;
};

class PlayFormUnlockTest : public PlayFormTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(PlayFormUnlockTest, OnlyAYesAConfirmedPurchaseOrAWatchedVideoOpensTheEntry) {
  const UnlockCase& c = GetParam();
  const auto [form, tool] = openMenu(c.tool);
  EXPECT_FALSE(form->JudgeSubmenuItemBuy(c.entry));
  EXPECT_EQ(form->getPendingSubMenuItemId(), c.entry);
  // A gold entry asks with the buy tip, a video entry with the video popup. A popup that did not
  // open stays null through the cast and stops the test at the assertion.
  Form* popup = c.entry == 3 ? static_cast<Form*>(buyTip()) : static_cast<Form*>(videoPopup());
  ASSERT_NE(popup, nullptr) << "the unlock asks first";
  EXPECT_EQ(popup->getParent(), scene);

  switch (c.answer) {
    case Answer::kNoOnTheBuyTip:
      buyTip()->onNoButtonClicked(nullptr);
      // Gives the tip time to close before it is looked up again.
      runSeconds(1);
      EXPECT_EQ(buyTip(), nullptr);
      break;
    case Answer::kYesOnTheBuyTip:
      buyTip()->onYesButtonClicked(nullptr);
      runSeconds(1);
      break;
    case Answer::kPurchaseConfirmed:
      // Posts the confirmation directly, without pressing yes on the tip, so the form must act on
      // the notification and its own pending entry.
      notify::post(notify::kItemBought, reef::IntegerObject::create(3));
      // 100 - 30 = 70, read from disk right after the post with no frame run in between.
      EXPECT_EQ(storeOnDisk()->getInteger(Player::kTotalGoldKey, -1), 70) << "saved when decided";
      EXPECT_EQ(form->getMenuControl()->getGoldLabel()->getString(), "70");
      ASSERT_NE(UIManager::instance()->findForm(WINDOW_CONGRATULATION), nullptr);
      EXPECT_EQ(UIManager::instance()->findForm(WINDOW_CONGRATULATION)->getParent(), scene);
      // A second confirmation without a pending entry changes nothing.
      notify::post(notify::kItemBought, reef::IntegerObject::create(3));
      break;
    case Answer::kVideoPopupClosed:
      videoPopup()->onCloseButtonClicked(popup, TouchType::Began);
      videoPopup()->onCloseButtonClicked(popup, TouchType::Ended);
      break;
    case Answer::kVideoWatched:
      // The id of the watched entry travels as text here, while the purchase above carries a
      // number object.
      notify::post(notify::kWatchVideo, reef::TextObject::create("2"));
      break;
  }
  // Holds for each answer, a refusal too: a pending id left behind would let a later confirmation
  // buy an entry nobody asked for.
  EXPECT_EQ(form->getPendingSubMenuItemId(), -1);
  // In the confirmed case this is 70 and not 40, although the confirmation was posted twice.
  EXPECT_EQ(player->totalGold, c.gold);
  EXPECT_EQ(player->GetSubMenuItemStatusByID(c.entry), c.owned);
  EXPECT_EQ(player->GetVideoSubMenuItemStatusByID(c.entry), c.videoUnlocked);
  // The image name is empty when the entry has no badge, so both sides say the same: open entries
  // show nothing.
  EXPECT_EQ(badgeImage(form, c.entry).empty(), c.owned || c.videoUnlocked) << "the badge goes with the lock";
  EXPECT_EQ(tool->getItemImage()->getRenderFile(), c.toolImage) << "bought is applied, watched is not";
  // Asked last on purpose, because a no starts a new unlock and sets the pending id again.
  EXPECT_EQ(form->JudgeSubmenuItemBuy(c.entry), c.owned || c.videoUnlocked) << "open now";
}

// Entry 3 costs 30 gold, so both purchase rows go from 100 to 70 and change the picture. The
// watched row sets only the video flag: the tool keeps its picture, since the entry is opened but
// not put on.
INSTANTIATE_TEST_SUITE_P(
    Answers, PlayFormUnlockTest,
    ::testing::Values(UnlockCase{"NoOnTheBuyTip", Answer::kNoOnTheBuyTip, ITEM_TYPE_TOOL_7, 3, 100, false,
                                 false, "res/tools/tool.png"},
                      UnlockCase{"YesOnTheBuyTip", Answer::kYesOnTheBuyTip, ITEM_TYPE_TOOL_7, 3, 70, true,
                                 false, "res/tools/tool_b.png"},
                      UnlockCase{"PurchaseConfirmed", Answer::kPurchaseConfirmed, ITEM_TYPE_TOOL_7, 3, 70,
                                 true, false, "res/tools/tool_b.png"},
                      UnlockCase{"VideoPopupClosed", Answer::kVideoPopupClosed, ITEM_TYPE_TOOL_7, 2, 100,
                                 false, false, "res/tools/tool.png"},
                      UnlockCase{"VideoWatched", Answer::kVideoWatched, ITEM_TYPE_REPLACE_20, 2, 100, false,
                                 true, "res/tools/tool.png"}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST_F(PlayFormTest, TheBuyTipComesOverTheRoomOneAtATimeWithThePrice) {
  TestRoomForm* form = openMenu(ITEM_TYPE_TOOL_7).form;
  EXPECT_FALSE(form->JudgeSubmenuItemBuy(3));
  BuyTipForm* tip = buyTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->getLocalZOrder(), 10);
  EXPECT_EQ(tip->getPrice(), 30);
  EXPECT_EQ(tip->getSubMenuId(), 3);
  // Asking again while the tip is open is still a no, and entry 3 stays the pending one.
  EXPECT_FALSE(form->JudgeSubmenuItemBuy(3)) << "one tip at a time";
  EXPECT_EQ(form->getPendingSubMenuItemId(), 3);
}

TEST_F(PlayFormTest, AnEntryOfAnotherRoomIsNeitherBoughtNorApplied) {
  TestRoomForm* form = addForm();
  ItemBase* tool = form->addTool(ITEM_TYPE_TOOL_7, {100, 100});
  form->selectTool(tool);
  form->setPending(50);  // a makeup-room entry while the spa room is current
  // Called directly, as if the purchase had just gone through. Entry 50 does not belong to the
  // current room, so no gold is taken and nothing is owned, but the pending id is cleared all the
  // same.
  form->afterBuyItemSuccessFunc(nullptr);
  EXPECT_EQ(player->totalGold, 100);
  EXPECT_FALSE(player->GetSubMenuItemStatusByID(50));
  EXPECT_EQ(tool->getItemImage()->getRenderFile(), "res/tools/tool.png");
  EXPECT_EQ(form->getPendingSubMenuItemId(), -1);
}

// The heroine's check mark over her request bubble, found by its picture.
reef::ui::ImageView* checkMarkOf(PersonLayer* heroine) {
  // A std::function, because the search calls itself for the children. It goes depth first and
  // returns the first image view with the check mark's picture, or null when the whole tree has
  // none.
  std::function<reef::ui::ImageView*(reef::Node*)> find = [&](reef::Node* node) -> reef::ui::ImageView* {
    auto* image = dynamic_cast<reef::ui::ImageView*>(node);
    if (image && image->getRenderFile() == "res/common/common_demand_duigou.png") return image;
    for (reef::Node* child : node->getChildren()) {
      if (reef::ui::ImageView* found = find(child)) return found;
    }
    return nullptr;
  };
  return find(heroine);
}

TEST_F(PlayFormTest, TheMissionCheckFollowsTheRequestedVariantOfItsTool) {
  PersonLayer* heroine = heroineWishingFor(2);
  ASSERT_NE(heroine, nullptr);
  reef::ui::ImageView* checkMark = checkMarkOf(heroine);
  ASSERT_NE(checkMark, nullptr);
  EXPECT_FALSE(checkMark->isVisible());

  TestRoomForm* form = addForm();
  ItemBase* style = form->addTool(ITEM_TYPE_REPLACE_20, {100, 100});
  ItemBase* eyes = form->addTool(ITEM_TYPE_REPLACE_21, {200, 100});
  // Opens entry 2 beforehand; otherwise the tap below would start the video unlock and not apply
  // the variant.
  player->SetVideoSubMenuItemStatusByID(2, true);

  form->selectTool(style);
  form->RefreshSubMenu({1, 2, 3});
  audio->clearCalls();
  tapEntry(form, 2);
  EXPECT_TRUE(player->missionItemApplied);
  // The form remembers which tool fulfilled the wish. The steps below depend on it: only a variant
  // of that same tool can undo the wish.
  EXPECT_EQ(form->missionType(), ITEM_TYPE_REPLACE_20);
  EXPECT_EQ(playedEffects().back(), soundFile(SoundMapping::SOUND_HAHAHA));
  EXPECT_TRUE(checkMark->isVisible());

  // A variant of another tool leaves it; another variant of the same tool clears it.
  form->selectTool(eyes);
  form->RefreshSubMenu({4, 5});
  // The current tool is now the one of type 21 while the wish was fulfilled by type 20, so this
  // tap leaves the check mark alone.
  tapEntry(form, 4);
  EXPECT_TRUE(player->missionItemApplied);
  EXPECT_TRUE(checkMark->isVisible());
  form->selectTool(style);
  form->RefreshSubMenu({1, 2, 3});
  // Same tool as the wish but variant 1 in place of 2: she no longer wears what she asked for, so
  // the flag and the check mark both go.
  tapEntry(form, 1);
  EXPECT_FALSE(player->missionItemApplied);
  EXPECT_FALSE(checkMark->isVisible());
}

TEST_F(PlayFormTest, ABoughtWishCountsAsATappedOne) {
  PersonLayer* heroine = heroineWishingFor(3);
  ASSERT_NE(heroine, nullptr);
  const auto [form, tool] = openMenu(ITEM_TYPE_TOOL_7);

  // The child taps her wish, which is for sale: yes buys it and puts it on at once.
  tapEntry(form, 3);
  EXPECT_FALSE(player->missionItemApplied) << "not before it is bought";
  ASSERT_NE(buyTip(), nullptr);
  // Cleared after the tip has opened, so the laugh counted below comes from the purchase and not
  // from the first tap.
  audio->clearCalls();
  buyTip()->onYesButtonClicked(nullptr);
  runSeconds(1);
  EXPECT_EQ(tool->getItemImage()->getRenderFile(), "res/tools/tool_b.png");
  EXPECT_TRUE(player->missionItemApplied) << "worn, so her wish counts";
  EXPECT_EQ(form->missionType(), ITEM_TYPE_TOOL_7);
  const std::vector<std::string> played = playedEffects();
  // Exactly one laugh: buying and applying count as a single fulfilled wish.
  EXPECT_EQ(std::count(played.begin(), played.end(), soundFile(SoundMapping::SOUND_HAHAHA)), 1);
  ASSERT_NE(checkMarkOf(heroine), nullptr);
  EXPECT_TRUE(checkMarkOf(heroine)->isVisible());

  // Another variant of the same tool takes it off again.
  tapEntry(form, 1);
  EXPECT_FALSE(player->missionItemApplied);
}

TEST_F(PlayFormTest, PhotoEntriesGoToTheirOwnToolsWhateverWasTouchedLast) {
  TestRoomForm* form = addForm(WINDOW_CAMERA);
  ItemBase* other = form->addTool(ITEM_TYPE_REPLACE_20, {100, 100});
  ItemBase* backdrops = form->addTool(ITEM_TYPE_TOOL_43, {200, 100});
  ItemBase* effects = form->addTool(ITEM_TYPE_REPLACE_48, {300, 100});
  struct Case {
    int id;
    ItemBase* tool;
  };
  for (const Case& c : {Case{201, effects}, Case{202, effects}, Case{164, backdrops}, Case{165, backdrops}}) {
    SCOPED_TRACE(c.id);
    // Selects the wrong tool before each entry. If the tap applied to the current tool, both the
    // tool check and the picture check at the end would fail.
    form->selectTool(other);
    form->RefreshSubMenu({c.id});
    tapEntry(form, c.id);
    EXPECT_EQ(form->getCurrentItem(), c.tool);
    // The test form records the ids it was asked to show as background; the last one must be the
    // entry just tapped.
    EXPECT_EQ(form->refreshedBackgrounds.back(), std::to_string(c.id));
  }
  EXPECT_EQ(other->getItemImage()->getRenderFile(), "res/tools/tool.png");
}

TEST_F(PlayFormTest, PatchEntriesDressBothPatchTools) {
  TestRoomForm* form = addForm();
  ItemBase* left = form->addTool(ITEM_TYPE_TIEPIAN_13, {100, 100});
  ItemBase* right = form->addTool(ITEM_TYPE_TIEPIAN_14, {200, 100});
  // Only the right patch tool is selected, so the left one can change its picture only because a
  // patch entry dresses both.
  form->selectTool(right);
  form->RefreshSubMenu({20, 21, 22});
  tapEntry(form, 21);
  EXPECT_EQ(left->getItemImage()->getRenderFile(), "res/tools/tool_b.png");
  EXPECT_EQ(right->getItemImage()->getRenderFile(), "res/tools/tool_b.png");
}

TEST_F(PlayFormTest, ConsumablesStartOnlyWhileSomeAreLeft) {
  struct Case {
    EGameItemType type;
    // A pointer to member lets one loop read and set three different counters of the player.
    int Player::*count;
    const char* key;
  };
  const Case cases[] = {{ITEM_TYPE_XIFAYE, &Player::shampooCount, Player::kShampooKey},
                        {ITEM_TYPE_HUFASU, &Player::conditionerCount, Player::kConditionerKey},
                        {ITEM_TYPE_XIMIANNAI, &Player::faceWashCount, Player::kFaceWashKey}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TestRoomForm* form = addForm();
    ItemBase* tool = form->addTool(c.type, {100, 100});
    reef::Node* image = tool->getItemImage();

    player->*c.count = 0;
    audio->clearCalls();
    form->onItemTouchListener(image, TouchType::Began);
    EXPECT_EQ(tool->getState(), ItemBase::kStateIdle) << "nothing starts";
    EXPECT_EQ(playedEffects(), std::vector<std::string>{soundFile(SoundMapping::SOUND_EFFECT_DIANJI)});
    form->onItemTouchListener(image, TouchType::Ended);
    // Still 0 after the full touch: an empty bottle is not counted down to -1.
    EXPECT_EQ(player->*c.count, 0);

    player->*c.count = 1;
    form->onItemTouchListener(image, TouchType::Began);
    EXPECT_EQ(tool->getState(), ItemBase::kStateDragged);
    // The one portion is used up as the drag begins, 1 - 1 = 0, and not when the finger lifts.
    EXPECT_EQ(player->*c.count, 0);
    EXPECT_EQ(storeOnDisk()->getInteger(c.key, -1), 0) << "saved at once";
    form->onItemTouchListener(image, TouchType::Ended);
    EXPECT_EQ(tool->getState(), ItemBase::kStateIdle);
    form->removeFromParent(true);
  }
}

TEST_F(PlayFormTest, AToolWithoutVariantsHidesTheSubMenuAndOneWithVariantsFillsIt) {
  TestRoomForm* form = addForm();
  ItemBase* plain = form->addTool(ITEM_TYPE_TOOL_8, {100, 100});
  ItemBase* styles = form->addTool(ITEM_TYPE_REPLACE_20, {300, 100});
  // The tool with variants goes first, so the panel is open and its hiding by the plain tool can
  // be seen.
  form->onItemTouchListener(styles->getItemImage(), TouchType::Began);
  form->onItemTouchListener(styles->getItemImage(), TouchType::Ended);
  EXPECT_TRUE(form->getSubMenuPanel()->isVisible());
  EXPECT_EQ(form->getSubMenuList()->getChildren().size(), 3u);
  EXPECT_EQ(player->lastItemType, ITEM_TYPE_REPLACE_20);

  form->onItemTouchListener(plain->getItemImage(), TouchType::Began);
  // Hidden on the touch down already, before the plain tool is let go.
  EXPECT_FALSE(form->getSubMenuPanel()->isVisible());
  EXPECT_EQ(form->getCurrentItem(), plain);
  // The tool in the hand is drawn over the others, the previous one goes back.
  EXPECT_GT(plain->getItemImage()->getLocalZOrder(), styles->getItemImage()->getLocalZOrder());
  form->onItemTouchListener(plain->getItemImage(), TouchType::Ended);
}

TEST_F(PlayFormTest, PageDotsMarkTheCurrentPage) {
  TestRoomForm* form = addForm();
  form->setPage(1);
  // Pages count from 0, so page 1 lights the middle one of the three dots and leaves the other two
  // off.
  form->refreshPaopaoStatus();
  for (int i = 0; i < 3; ++i) {
    auto* dot = dynamic_cast<reef::ui::ImageView*>(form->dots()->getChildByTag(i));
    EXPECT_EQ(dot->getRenderFile(), i == 1 ? GameForm::kPageDotOn : GameForm::kPageDotOff);
  }
}

TEST_F(PlayFormTest, ThePraiseVoiceSpeaksAboutHalfTheTimeWithOneOfFourLines) {
  TestRoomForm* form = addForm();
  // A constant seed makes the run repeatable, so the count below does not vary between runs with
  // the same C library.
  std::srand(7);
  audio->clearCalls();
  for (int i = 0; i < 400; ++i) form->SelectSubMenuRandomPlaySound();
  const std::vector<std::string> played = playedEffects();
  // 400 calls at one half give about 200 sounds with a standard deviation of 10. The limits lie
  // five deviations away, wide for chance but narrow enough to catch a voice that speaks each
  // time.
  EXPECT_GT(played.size(), 150u);
  EXPECT_LT(played.size(), 250u);
  for (const std::string& file : played) {
    bool praise = false;
    // Walks the ids from the first praise line to the last, so the four lines must stay next to
    // each other in the sound enum.
    for (int id = SoundMapping::SOUND_LOOKING_GOOD; id <= SoundMapping::SOUND_I_LOVE_IT; ++id) {
      praise = praise || file == soundFile(static_cast<RES_SOUND_ID>(id));
    }
    EXPECT_TRUE(praise) << file;
  }
}

TEST_F(PlayFormTest, TheFormsObserversGoWithIt) {
  // Compared with the count beforehand and not with zero, since other objects may observe the same
  // notification.
  const size_t before = notify::observerCount(notify::kNoVideo);
  TestRoomForm* form = addForm();
  EXPECT_EQ(notify::observerCount(notify::kNoVideo), before + 1);
  EXPECT_FALSE(form->isKeyboardEnabled());
  EXPECT_NE(form->getMenuControl(), nullptr);
  form->removeFromParent(true);
  runFrames(1);  // the frame's autorelease pool held it too
  EXPECT_EQ(notify::observerCount(notify::kNoVideo), before);
  // Nobody should be left to hear this. An observer that outlived its form would run on a
  // destroyed object here.
  notify::post(notify::kItemBought);
}

TEST_F(PlayFormTest, TheRoomsGoldIsCountedFromTheToolsUseAndDoubledForTheMission) {
  TestRoomForm* form = addForm();
  // Coin_DNC 1, Coin_C 2 for every fixture tool.
  player->setItemUse(ITEM_TYPE_TOOL_7, ITEM_USE_DONE);
  player->setItemUse(ITEM_TYPE_TOOL_8, ITEM_USE_PART);
  player->setItemUse(ITEM_TYPE_TOOL_12, ITEM_USE_DONE);  // no record in this room's fixture
  // The finished tool gives 2 and the partly used one 1, together 3. The tool without a record
  // adds nothing.
  form->CountGoldforItemUse();
  EXPECT_EQ(form->getGoldEarned(), 3);
  EXPECT_EQ(player->getItemUse(ITEM_TYPE_TOOL_7), ITEM_USE_NONE) << "counted once";
  // The uses were cleared by the first count, so the second finds none and sets the earned gold to
  // 0 instead of keeping the 3.
  form->CountGoldforItemUse();
  EXPECT_EQ(form->getGoldEarned(), 0);

  player->setItemUse(ITEM_TYPE_TOOL_7, ITEM_USE_DONE);
  player->missionItemApplied = true;
  // One finished tool gives 2, doubled for the mission to 4.
  form->CountGoldforItemUse();
  EXPECT_EQ(form->getGoldEarned(), 4);
}

}  // namespace
}  // namespace room_testing
