/*
 * Builds the character of a room from one layout and keeps her moving, dressed and reacting. Two
 * panels, one for each half of her, are placed and moved alike so that they stay together; hair
 * and tail skeletons are hung over layout pictures that lend them position and scale. init finds
 * the widgets first, then RefreshRole fills them from the role record, and later calls swap single
 * pictures or skeletons. Apart from her, a scheduled tick sends sea creatures across the layer,
 * each held in a slot that stays taken until its swim ends. Widgets the layout lacks are null and
 * skipped.
 */
#include "GUI/Game/PersonLayer.h"

#include <cstdlib>
#include <map>

#include "Entity/EntityMgr.h"
#include "Entity/ItemSubMenu.h"
#include "Entity/ItemSubMenuList.h"
#include "Entity/Monster.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/Game/HeroineReactions.h"
#include "GUI/Game/LayerPicture.h"
#include "GUI/Game/PersonMonsters.h"
#include "GUI/Game/RoomTable.h"
#include "GUI/UIFactory.h"
#include "Support/SupActions.h"
#include "Support/SupLayout.h"
#include "Support/SupWidget.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RemoveSelf.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonAnimation.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "input/Touch.h"
#include "scene/Director.h"
#include "ui/ActionTimeline.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LayoutLoader.h"

namespace {

constexpr const char* kTailAnimation = "animation";
constexpr const char* kHairSkeleton = "res/makeup/toufa.json";
constexpr const char* kHairAtlas = "res/makeup/toufa.atlas";
constexpr const char* kHairAnimation = "toufa01";
// The hair skeleton's skins hold each customer's own hair ("role0"...); once a
// style picture is the hair, its slot is emptied and the skeleton only adds
// its glints.
constexpr const char* kRoleHairSkin = "role";
constexpr const char* kHairSlot = "hair";
constexpr const char* kCreatureSkeleton = "res/common/yu.json";
constexpr const char* kCreatureAtlas = "res/common/yu.atlas";
constexpr const char* kBubblePicture = "res/common/common_demand.png";
constexpr const char* kCheckMarkPicture = "res/common/common_demand_duigou.png";
constexpr const char* kFaceCleanEffect = "res/spa/effect_faceclean_star.plist";
constexpr const char* kCreatureSchedule = "showFishAni";
constexpr int kEyelidOrder = 8;
constexpr int kHairOrder = 3;
constexpr int kHeadwearOrder = 4;
constexpr int kBrushOrder = 4;
constexpr int kTailOrder = 3;
constexpr int kBubbleOrder = 10;
constexpr int kFaceCleanOrder = 20;
constexpr int kSwimActionTag = 801;
constexpr float kBubbleIconX = 82, kBubbleIconY = 94;
constexpr float kCheckMarkX = 105, kCheckMarkY = 70;
// Design-space coordinates that row() draws from: heights for the creatures that cross sideways,
// and the x of the jellyfish, which rises. Callers multiply by the scale of the axis they use it
// for.
constexpr float kRows[6] = {100, 200, 300, 400, 500, 600};

// Where the request bubble sits in "Panel_2" in a room of a mission; none
// in a room without one.
const RoomBubble* bubblePlace(int room) {
  const RoomEntry* row = roomEntry(room);
  return row && row->hasBubble ? &row->bubble : nullptr;
}

// [0, 1) from the C library's generator, as every draw of the game.
float randomFraction() { return static_cast<float>(std::rand() / 2147483648.0); }
float row() { return kRows[static_cast<int>(randomFraction() * 6)]; }

// Turns design coordinates into screen ones, each axis by its own factor. Pass a position through
// it once only; setPersonPosition and MoveToPersonPosition do so themselves and expect unscaled
// input.
reef::Vec2 scaled(reef::Vec2 designPos) { return {designPos.x * SUP_SCALE_X, designPos.y * SUP_SCALE_Y}; }

// A true result also means that there is a player, which is why callers read player()->currentRoom
// straight after it without a null check.
bool inMissionRoom() {
  const Player* profile = player();
  return profile && profile->currentRoom == profile->missionRoom;
}

}  // namespace

PersonLayer::PersonLayer(EGameRole role) : Form(WINDOW_PERSON), role(role) {}

// The creatures' swim and animation callbacks capture this layer, so the schedule and the nodes
// are taken down while the slots still exist.
PersonLayer::~PersonLayer() { hideFishAnimation(); }

bool PersonLayer::init() {
  if (!Form::init()) return false;
  m_pRoot = reef::ui::LayoutLoader::createNode(kLayoutFile);
  if (!m_pRoot) return false;  // the loader has said why; the room plays without her
  addChild(m_pRoot);

  personPanel = reef::ui::seekNodeByName(m_pRoot, "Panel_person");
  lowerPanel = reef::ui::seekNodeByName(m_pRoot, "Panel_2");
  if (!personPanel || !lowerPanel) {
    REEF_LOG_ERROR("PersonLayer: %s lacks Panel_person or Panel_2; no heroine", kLayoutFile);
    return false;
  }
  personPanel->setPosition(scaled(personPanel->getPosition()));
  // Read back after the scaling, so the home position is in screen units and must not go through
  // scaled() again.
  homePosition = personPanel->getPosition();
  eyeballLeft = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_eyeball_left", kLayoutFile);
  eyeballRight = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_eyeball_right", kLayoutFile);
  eyeWhiteLeft = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_yanbai_left", kLayoutFile);
  eyeWhiteRight = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_yanbai_right", kLayoutFile);
  upperBody = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_shangbanshen", kLayoutFile);
  closedEyeLeft = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_biyanLeft", kLayoutFile);
  closedEyeRight = sup::SupWidget::find<reef::ui::ImageView>(personPanel, "Image_biyanRight", kLayoutFile);
  for (reef::ui::ImageView* lid : {closedEyeLeft, closedEyeRight}) {
    if (!lid) continue;
    lid->setVisible(false);
    lid->setLocalZOrder(kEyelidOrder);
  }

  lowerPanel->setPosition(scaled(lowerPanel->getPosition()));
  lowerBody = sup::SupWidget::find<reef::ui::ImageView>(lowerPanel, "Image_xiabanshen", kLayoutFile);
  tailPlaceholder = sup::SupWidget::find<reef::ui::ImageView>(lowerPanel, "Image_yuwei", kLayoutFile);
  if (tailPlaceholder) {
    // This picture is hidden and serves as a placeholder: replaceTail takes the skeleton's
    // position, scale and parent from it.
    tailPlaceholder->setVisible(false);
    replaceTail("yuwei01");
  }

  hairImage = sup::SupWidget::find<reef::ui::ImageView>(lowerPanel, "Image_toufa", kLayoutFile);
  if (hairImage) hairImage->setLocalZOrder(kHairOrder);
  headwearImage = sup::SupWidget::find<reef::ui::ImageView>(lowerPanel, "Image_toushi", kLayoutFile);
  if (headwearImage) {
    headwearImage->setLocalZOrder(kHeadwearOrder);
    headwearImage->setVisible(player() && player()->headwearShown);
  }

  if (Player* profile = player()) {
    const std::string brushFile = profile->getFilePath(kBrushAnimationRecord);
    if (!brushFile.empty()) brushNode = reef::ui::LayoutLoader::createNode(brushFile);
    if (brushNode) {
      brushTimeline = reef::ui::LayoutLoader::createTimeline(brushFile);
      // The timeline is attached to the node here but not started; playChoutoufaAni shows the
      // brush and plays it. Without a brush file or node the brush is left out and that call does
      // nothing.
      if (brushTimeline) brushNode->runAction(brushTimeline);
      lowerPanel->addChild(brushNode, kBrushOrder);
      if (hairImage) brushNode->setPosition(hairImage->getPosition());
      brushNode->setScale(1);
      brushNode->setVisible(false);
    }
  }

  defaultDress = sup::SupWidget::find<reef::ui::ImageView>(lowerPanel, "defaultDress", kLayoutFile);
  if (defaultDress) defaultDress->setLocalZOrder(0);

  // Has to follow the lookups above, since it writes into the widgets they found and replaces the
  // hair relative to hairImage.
  RefreshRole();

  auto* listener = reef::EventListenerTouchOneByOne::create();
  // Touches are not swallowed, so a tap that lands on a creature still reaches the tools and
  // widgets that listen for it.
  listener->setSwallowTouches(false);
  listener->onTouchBegan = [this](reef::Touch* touch, reef::Event* event) {
    return onTouchBeginListener(touch, event);
  };
  reef::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
  return true;
}

// Can be called again when the customer changes: the reactions node and the hair skeleton are
// removed before new ones are made, so they never pile up. Without a player or a role record she
// keeps what she is wearing.
void PersonLayer::RefreshRole() {
  Player* profile = player();
  if (!profile) return;
  const Role* record = profile->getCurrRole();
  if (!record && profile->getRoleList()) {
    // No customer chosen yet: the layer's own role, else the first one.
    record = profile->getRoleList()->getRoleByID(role);
    if (!record) record = profile->getRoleList()->getRoleByID(ROLE_CUSTOMER_0);
    REEF_LOG_ERROR("PersonLayer: no role record for customer %d; showing role %d", profile->customerId,
                   record ? record->id : -1);
  }
  if (!record) return;

  // Without a position the widget stays where the layout put it. The body and tail pictures use
  // that; the eye parts sit differently for each role and bring their own.
  auto show = [](reef::ui::ImageView* widget, const std::string& picture, const reef::Vec2* at = nullptr) {
    if (!widget) return;
    widget->loadTexture(picture);
    if (at) widget->setPosition(*at);
  };
  show(eyeWhiteLeft, record->eyeWhite, &record->eyeWhiteLeftPos);
  show(eyeWhiteRight, record->eyeWhite, &record->eyeWhiteRightPos);
  show(eyeballLeft, record->eyeball, &record->eyeballLeftPos);
  show(eyeballRight, record->eyeball, &record->eyeballRightPos);
  show(upperBody, record->bodyUp);
  show(lowerBody, record->bodyDown);
  show(tailPlaceholder, record->bodyDownTail);
  show(closedEyeLeft, record->closeEye, &record->closeEyeLeftPos);
  show(closedEyeRight, record->closeEye, &record->closeEyeRightPos);
  // Her reactions in this customer's colours.
  if (reactions) reactions->removeFromParent();
  reactions = personPanel
                  ? HeroineReactions::create(static_cast<EGameRole>(record->id), eyeballLeft, eyeballRight)
                  : nullptr;
  if (reactions) personPanel->addChild(reactions, HeroineReactions::kOrder);

  if (!hairImage) return;
  if (hairSkeleton) {
    hairSkeleton->removeFromParent();
    hairSkeleton = nullptr;
  }
  const RoomEntry* room = roomEntry(profile->currentRoom);
  // Rooms with spa hair show a still picture and get no skeleton. hairSkeleton then stays null,
  // and RefreshHairAni changes only the picture and plays the reaction.
  if (room && room->spaHair) {
    hairImage->loadTexture(record->spaHair);
    hairImage->setVisible(true);
    return;
  }
  hairImage->loadTexture(record->hair);
  // The picture is loaded but hidden, because the skeleton's role skin draws the hair for now.
  // RefreshHairAni makes the picture visible once a style is chosen.
  hairImage->setVisible(false);
  createHairSkeleton(record->id);
}

// Needs hairImage, which the caller has checked. The skeleton gets twice the picture's x scale, so
// a picture at 0.5 gives a skeleton at 1, and role id 3 selects the skin "role3".
void PersonLayer::createHairSkeleton(int roleId) {
  hairSkeleton = reef::SkeletonAnimation::create(kHairSkeleton, kHairAtlas, hairImage->getScaleX() * 2);
  if (!hairSkeleton) return;
  hairSkeleton->setSkin(kRoleHairSkin + std::to_string(roleId));
  hairSkeleton->setToSetupPose();
  hairSkeleton->setAnimation(0, kHairAnimation, true);
  hairSkeleton->setPosition(hairImage->getPosition());
  hairImage->getParent()->addChild(hairSkeleton, kHairOrder);
}

void PersonLayer::setPersonExpression(ERoleExpression expression) {
  // Other expressions leave the eyelids as they are; only these two switch between open and closed
  // eyes.
  if (expression != EXPRESSION_NORMAL && expression != EXPRESSION_CLOSE_EYE) return;
  const bool closed = expression == EXPRESSION_CLOSE_EYE;
  if (closedEyeLeft) closedEyeLeft->setVisible(closed);
  if (closedEyeRight) closedEyeRight->setVisible(closed);
}

void PersonLayer::PlayPersonAniAndBlink(bool on) {
  // Switching off stops every action on both panels, including a move begun by
  // MoveToPersonPosition, and leaves them where they stand. The eyes are opened explicitly because
  // the blink may have been cut off while they were shut.
  if (!on) {
    for (reef::Node* panel : {personPanel, lowerPanel})
      if (panel) panel->stopAllActions();
    stopAllActions();
    setPersonExpression(EXPRESSION_NORMAL);
    return;
  }
  // Turning it on again restarts it; a move under way goes on.
  for (reef::Node* panel : {personPanel, lowerPanel}) {
    if (!panel) continue;
    panel->stopActionByTag(kIdleActionTag);
    // The bob uses relative moves, up by kBobHeight and down by the same amount, so a full round
    // adds no offset and needs no knowledge of the panel's position.
    auto* bob = reef::RepeatForever::create(
        reef::Sequence::create(reef::MoveBy::create(kBobSeconds, {0, kBobHeight}),
                               reef::MoveBy::create(kBobSeconds, {0, -kBobHeight})));
    bob->setTag(kIdleActionTag);
    panel->runAction(bob);
  }
  stopActionByTag(kIdleActionTag);
  // The blink runs on the layer itself, not on a panel, so it is stopped by tag separately above.
  // Each round waits with the eyes open, closes them, waits kBlinkSeconds and opens them again.
  auto* blink = reef::RepeatForever::create(
      reef::Sequence::create(reef::DelayTime::create(kBlinkWait),
                             reef::CallFunc::create([this] { setPersonExpression(EXPRESSION_CLOSE_EYE); }),
                             reef::DelayTime::create(kBlinkSeconds),
                             reef::CallFunc::create([this] { setPersonExpression(EXPRESSION_NORMAL); })));
  blink->setTag(kIdleActionTag);
  runAction(blink);
}

// Gives both panels the same position and scale so that the halves of the body stay joined. The
// bubble is a child of lowerPanel, so its place is given in panel coordinates and is not passed
// through scaled().
void PersonLayer::setPersonPosition(reef::Vec2 designPos, float scale) {
  for (reef::Node* panel : {personPanel, lowerPanel}) {
    if (!panel) continue;
    panel->setPosition(scaled(designPos));
    panel->setScale(scale);
  }
  if (!inMissionRoom()) return;
  if (const RoomBubble* place = bubblePlace(player()->currentRoom)) CreatePaoPao(place->pos, place->scale);
}

void PersonLayer::MoveToPersonPosition(reef::Vec2 designPos, float scale) {
  if (inMissionRoom()) {
    if (const RoomBubble* place = bubblePlace(player()->currentRoom)) {
      if (bubble) {
        // The bubble jumps to its new place inside lowerPanel at once and then travels with the
        // panel. Here the pulse limits come from the room's table; a bubble made by CreatePaoPao
        // derives them from its scale instead.
        bubble->setPosition(place->pos);
        bubble->setScale(place->scale);
        sup::SupActions::PulseNode(bubble, place->pulseHigh, place->pulseLow, 1.0f, true, true);
      } else {
        CreatePaoPao(place->pos, place->scale);
      }
    }
  }
  for (reef::Node* panel : {personPanel, lowerPanel}) {
    if (!panel) continue;
    panel->runAction(reef::Spawn::create(reef::MoveTo::create(kMoveSeconds, scaled(designPos)),
                                         reef::ScaleTo::create(kMoveSeconds, scale)));
  }
}

// Makes the bubble at most once and hides both it and its check mark, so placing her does not
// reveal the request; isShowPaoPao and isShowDuihao do that. The icon shows the item that the
// player's mission asks for.
void PersonLayer::CreatePaoPao(reef::Vec2 pos, float scale) {
  if (!lowerPanel) return;
  // A second positioning in the room moves the one bubble there is.
  if (bubble) {
    SetPaoPaoPosAndScale(pos, scale);
    return;
  }
  bubble = reef::ui::ImageView::create(kBubblePicture);
  if (!bubble) return;
  lowerPanel->addChild(bubble, kBubbleOrder);
  bubble->setPosition(pos);
  bubble->setScale(scale);
  bubble->setVisible(false);
  const Player* profile = player();
  const ItemSubMenu* wish = profile && profile->getItemSubMenuList()
                                ? profile->getItemSubMenuList()->getItemSubMenuByID(profile->missionItemId)
                                : nullptr;
  if (!wish)
    REEF_LOG_ERROR("PersonLayer: no sub-menu entry %d for the request bubble",
                   profile ? profile->missionItemId : -1);
  // A missing entry is logged but the bubble is still made, with an empty icon, so later calls
  // have something to move and show.
  bubbleIcon = wish ? reef::ui::ImageView::create(wish->missionIcon) : reef::ui::ImageView::create();
  if (bubbleIcon) {
    bubble->addChild(bubbleIcon);
    bubbleIcon->setPosition(kBubbleIconX, kBubbleIconY);
    bubbleIcon->setScale(1);
  }
  checkMark = reef::ui::ImageView::create(kCheckMarkPicture);
  if (checkMark) {
    bubble->addChild(checkMark, 1);
    checkMark->setPosition(kCheckMarkX, kCheckMarkY);
    checkMark->setVisible(false);
  }
  // Pulses 10 % either side of the given scale: at 0.8 it swings between 0.88 and 0.72.
  sup::SupActions::PulseNode(bubble, scale * 1.1f, scale * 0.9f, 1.0f, true, true);
}

void PersonLayer::SetPaoPaoPosAndScale(reef::Vec2 pos, float scale) {
  if (!bubble) return;
  bubble->setPosition(pos);
  bubble->setScale(scale);
  sup::SupActions::PulseNode(bubble, scale * 1.1f, scale * 0.9f, 1.0f, true, true);
}

void PersonLayer::isShowPaoPao(bool show) {
  if (bubble) bubble->setVisible(show);
}

void PersonLayer::isShowDuihao(bool show) {
  if (checkMark) checkMark->setVisible(show);
}

void PersonLayer::addMonstersToPerson(EGameRoom room) {
  person_monsters::place(
      room, [this](const Monster& record) { return record.addType != 0 ? lowerPanel : personPanel; },
      person_monsters::findPlayForm(this));
}

void PersonLayer::hideDefaultDress() {
  if (defaultDress) defaultDress->setVisible(false);
}

void PersonLayer::showClearFaceEffect() {
  if (!personPanel) return;
  if (auto* stars = reef::ParticleSystem::create(kFaceCleanEffect)) {
    // The effect removes itself when finished, so no pointer is kept, and a repeated call adds a
    // new burst without touching an earlier one.
    stars->setAutoRemoveOnFinish(true);
    stars->setPosition(8, 330);
    personPanel->addChild(stars, kFaceCleanOrder);
  }
}

void PersonLayer::RefreshHair(const std::string& imagePath) {
  if (hairImage) hairImage->loadTexture(imagePath);
  // Recomputed on every call by comparing paths, so any picture other than the combed one clears
  // the flag. RefreshDryHair and RefreshHairAni leave it unchanged.
  hairShufa = imagePath == kCombedHair;
}

// Cross-fades the hair: a copy of the present picture fades out over 1.5 s while hairImage fades
// in with the new one over 0.8 s. The copy must be made before loadTexture, as it reads the file
// hairImage is still showing. A call during a running fade discards the earlier copy first.
void PersonLayer::RefreshDryHair(const std::string& imagePath) {
  if (!hairImage || !hairImage->getParent()) return;
  if (hairFadeCopy) {
    hairFadeCopy->removeFromParent();
    hairFadeCopy = nullptr;
  }
  hairFadeCopy = reef::ui::ImageView::create(hairImage->getRenderFile());
  if (hairFadeCopy) {
    hairFadeCopy->setAnchorPoint(hairImage->getAnchorPoint());
    hairFadeCopy->setPosition(hairImage->getPosition());
    hairFadeCopy->setScale(hairImage->getScaleX(), hairImage->getScaleY());
    hairFadeCopy->setVisible(hairImage->isVisible());
    hairImage->getParent()->addChild(hairFadeCopy, kHairOrder);
    // The member is cleared before the copy removes itself; otherwise the next call would use a
    // pointer to a node that is gone.
    hairFadeCopy->runAction(reef::Sequence::create(reef::FadeOut::create(1.5f),
                                                   reef::CallFunc::create([this] { hairFadeCopy = nullptr; }),
                                                   reef::RemoveSelf::create()));
  }
  hairImage->stopAllActions();
  hairImage->loadTexture(imagePath);
  hairImage->setOpacity(0);
  hairImage->runAction(reef::FadeIn::create(0.8f));
}

void PersonLayer::RefreshHairAni(const std::string& imagePath, const std::string& animationName) {
  if (hairImage) {
    hairImage->loadTexture(imagePath);
    hairImage->setVisible(true);
  }
  if (reactions) reactions->play(HeroineReaction::Surprised);
  if (!hairSkeleton) return;
  hairSkeleton->setToSetupPose();
  hairSkeleton->setAttachment(kHairSlot, "");
  hairSkeleton->setAnimation(0, animationName, true);
}

void PersonLayer::onToolMoment(int toolType, ToolMoment moment) {
  if (reactions) reactions->onToolMoment(toolType, moment);
}

void PersonLayer::playChoutoufaAni(bool on) {
  if (!brushNode) return;
  // Switching off only hides the brush; the timeline is not stopped here. Switching on calls play
  // again with the looping animation named by the player's record.
  brushNode->setVisible(on);
  if (!on || !brushTimeline) return;
  if (Player* profile = player()) brushTimeline->play(profile->getAnimationName(kBrushAnimationRecord), true);
}

void PersonLayer::RefreshToushi(const std::string& imagePath) {
  if (!headwearImage) return;
  headwearImage->loadTexture(imagePath);
  // The picture is loaded even while headwear is switched off, so the choice is kept, but only the
  // player's flag makes it visible. This method never hides it.
  if (player() && player()->headwearShown) headwearImage->setVisible(true);
}

void PersonLayer::RefreshEyeBall(const std::string& imagePath) {
  if (eyeballLeft) eyeballLeft->loadTexture(imagePath);
  if (eyeballRight) eyeballRight->loadTexture(imagePath);
}

void PersonLayer::RefreshYuWeiAni(int subMenuId) {
  // The ids run in two separate blocks, so the tail number cannot be computed from them: 163 is
  // yuwei04 and 196 is yuwei05. An id not listed here keeps the present tail and restarts its
  // loop, without the surprised reaction.
  static const std::map<int, const char*> kTails = {{160, "yuwei01"}, {161, "yuwei02"}, {162, "yuwei03"},
                                                    {163, "yuwei04"}, {196, "yuwei05"}, {197, "yuwei06"},
                                                    {198, "yuwei07"}, {199, "yuwei08"}, {200, "yuwei09"}};
  const auto tail = kTails.find(subMenuId);
  if (tail != kTails.end()) {
    replaceTail(tail->second);
    if (reactions) reactions->play(HeroineReaction::Surprised);
  } else if (tailSkeleton) {
    tailSkeleton->setAnimation(0, kTailAnimation, true);
  }
}

// Loads the .json and .atlas of that name from the tail folder, at four times the placeholder's x
// scale, so 0.25 gives 1. The new skeleton is created before the old one is removed, so a failed
// load costs her nothing.
void PersonLayer::replaceTail(const std::string& name) {
  if (!tailPlaceholder || !tailPlaceholder->getParent()) return;
  const std::string base = "res/person/yuwei/" + name;
  auto* next =
      reef::SkeletonAnimation::create(base + ".json", base + ".atlas", tailPlaceholder->getScaleX() * 4);
  if (!next) {
    // A tail that cannot be loaded leaves her the one she has.
    if (tailSkeleton) tailSkeleton->setAnimation(0, kTailAnimation, true);
    return;
  }
  if (tailSkeleton) tailSkeleton->removeFromParent();
  tailSkeleton = next;
  tailSkeleton->setAnimation(0, kTailAnimation, true);
  tailSkeleton->setPosition(tailPlaceholder->getPosition());
  tailPlaceholder->getParent()->addChild(tailSkeleton, kTailOrder);
}

void PersonLayer::showFishAnimation() {
  schedule([this](float dt) { showFishAni(dt); }, kCreatureSchedule, kCreatureInterval);
}

// Stops new arrivals and also takes away creatures still crossing; the key must match the one
// showFishAnimation scheduled with.
void PersonLayer::hideFishAnimation() {
  unschedule(kCreatureSchedule);
  for (int i = 0; i < kSeaCreatureCount; ++i) removeCreature(static_cast<SeaCreature>(i));
}

// Fills three independent groups on each tick, and a group is tried only while all its slots are
// empty. The first crosses from right to left with separately drawn start and end heights, so its
// path may slant; the second crosses from left to right at one height; the jellyfish rises at one
// x.
void PersonLayer::showFishAni(float) {
  auto isEmpty = [this](SeaCreature creature) { return creatures[static_cast<int>(creature)].empty(); };
  if (isEmpty(SeaCreature::Turtle) && isEmpty(SeaCreature::Yu03) && isEmpty(SeaCreature::Yu01)) {
    // A fraction of 0.6 gives k = 2 and so Yu03, while k = 0 sends nothing. About one try in four
    // therefore leaves the group empty until a later tick.
    const int k = static_cast<int>(randomFraction() * 4);
    if (k != 0) {
      const reef::Vec2 target(-100 * SUP_SCALE_X, row() * SUP_SCALE_Y);
      const reef::Vec2 start(800 * SUP_SCALE_X, row() * SUP_SCALE_Y);
      const SeaCreature creature = k == 3   ? SeaCreature::Yu01
                                   : k == 2 ? SeaCreature::Yu03
                                            : SeaCreature::Turtle;
      createCreature(creature, start, target);
    }
  }
  if (isEmpty(SeaCreature::Crab) && isEmpty(SeaCreature::Yu02)) {
    const int k = static_cast<int>(randomFraction() * 4);
    // k = 0 and k = 3 send nothing, so about half the tries bring a crab or Yu02.
    if (k == 1 || k == 2) {
      const float y = row() * SUP_SCALE_Y;
      createCreature(k == 2 ? SeaCreature::Yu02 : SeaCreature::Crab, {-100 * SUP_SCALE_X, y},
                     {800 * SUP_SCALE_X, y});
    }
  }
  if (isEmpty(SeaCreature::Jellyfish) && static_cast<int>(randomFraction() * 2) == 1) {
    const float x = row() * SUP_SCALE_X;
    createCreature(SeaCreature::Jellyfish, {x, -100 * SUP_SCALE_Y}, {x, 1000 * SUP_SCALE_Y});
  }
}

reef::SkeletonAnimation* PersonLayer::createCreature(SeaCreature creature, reef::Vec2 start,
                                                     reef::Vec2 target) {
  if (!m_pRoot) return nullptr;
  const SeaCreatureKind& kind = seaCreatureKind(creature);
  auto* node = reef::SkeletonAnimation::create(kCreatureSkeleton, kCreatureAtlas, kind.scale);
  if (!node) return nullptr;
  SeaCreatureSlot& slot = creatures[static_cast<int>(creature)];
  slot.node = node;
  node->setAnimation(0, kind.animation, true);
  node->setPosition(start);
  m_pRoot->addChild(node, kind.zOrder);
  if (kind.outline) {
    // The skeleton is posed once before its bounding boxes are read. The outline is taken from
    // this first pose in the node's own space, so it stays usable while the node swims, but it
    // does not follow the animation.
    node->update(0);
    slot.bounds = std::make_unique<reef::SkeletonBounds>();
    slot.bounds->update(node->getSkeleton());
    slot.outline = slot.bounds->polygon(node->getAttachment(kind.outline, kind.outline));
    if (!slot.outline)
      REEF_LOG_ERROR("%s: no bounding box %s; it takes no touches", kCreatureSkeleton, kind.outline);
    // Remembered only for creatures with an outline, because react interrupts the swim and needs
    // the target again to send the creature off.
    slot.exitPoint = target;
  }
  swimAway(creature, target, kind.swimSeconds);
  return node;
}

void PersonLayer::swimAway(SeaCreature creature, reef::Vec2 target, float seconds) {
  reef::Node* node = creatures[static_cast<int>(creature)].node;
  // The arrival callback frees the slot, which lets a later tick send another creature. It
  // captures the kind, not the node, and finds the node through the slot.
  auto* swim = reef::Sequence::create(reef::MoveTo::create(seconds, target),
                                      reef::CallFunc::create([this, creature] { removeCreature(creature); }));
  swim->setTag(kSwimActionTag);
  node->runAction(swim);
}

void PersonLayer::removeCreature(SeaCreature creature) {
  SeaCreatureSlot& slot = creatures[static_cast<int>(creature)];
  reef::Node* node = slot.node;
  // The pointer is copied and the slot cleared before the node is detached, so the slot never
  // refers to a removed node. An already empty slot passes through without effect.
  slot.clear();
  if (node) node->removeFromParent();
}

bool PersonLayer::onTouchBeginListener(reef::Touch* touch, reef::Event*) {
  // The order decides who gets a touch where outlines overlap: the first match reacts and the
  // search ends. The jellyfish is not listed, so it never reacts.
  static constexpr SeaCreature kTouchOrder[] = {SeaCreature::Yu03, SeaCreature::Yu01, SeaCreature::Yu02,
                                                SeaCreature::Turtle, SeaCreature::Crab};
  for (SeaCreature creature : kTouchOrder) {
    const SeaCreatureSlot& slot = creatures[static_cast<int>(creature)];
    if (slot.empty() || !slot.outline) continue;
    if (!slot.outline->containsPoint(slot.node->convertToNodeSpace(touch->getStartLocation()))) continue;
    react(creature);
    break;
  }
  return true;
}

void PersonLayer::react(SeaCreature creature) {
  SeaCreatureSlot& slot = creatures[static_cast<int>(creature)];
  const SeaCreatureKind& kind = seaCreatureKind(creature);
  reef::SkeletonAnimation* node = slot.node;
  // Stops the swim along with the callback that would have freed the slot, so the creature halts
  // where it was touched. The slot stays taken until the listener below starts a new swim.
  node->stopAllActions();
  node->setToSetupPose();
  node->setAnimation(0, kind.reaction, false);
  // The reaction plays once plus extraReactions times, so a value of 2 gives three runs, followed
  // by the afterReaction loop.
  for (int i = 0; i < kind.extraReactions; ++i) node->addAnimation(0, kind.reaction, false);
  node->addAnimation(0, kind.afterReaction, true);
  // Without an outline the touch handler skips this creature, so it cannot be set off twice. The
  // pointer is cleared before the bounds it was obtained from are released.
  slot.outline = nullptr;
  slot.bounds.reset();
  node->setCompleteListener([this, creature](int track, reef::TrackEntry* entry) {
    SeaCreatureSlot& reacting = creatures[static_cast<int>(creature)];
    const SeaCreatureKind& what = seaCreatureKind(creature);
    // The listener also hears later completions, such as further runs of the reaction and rounds
    // of the loop after it. The leaving flag and the name check let only the first finished
    // reaction start the exit swim.
    if (track != 0 || reacting.leaving || !reacting.node || entry->animationName() != what.reaction) return;
    reacting.leaving = true;
    reacting.node->setToSetupPose();
    swimAway(creature, reacting.exitPoint, what.exitSeconds);
  });
}

reef::Node* PersonLayer::getPictureRender() { return renderLayerPicture(m_pRoot); }

Form* UIFactory::showPersonForm(EGameRole role) { return show<PersonLayer>(WINDOW_PERSON, role); }
