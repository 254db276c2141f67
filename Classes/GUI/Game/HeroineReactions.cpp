/*
 * Plays the heroine's short face reactions with their voices, and makes her eyes glance at a tool
 * when nothing has happened for a while. onToolMoment() turns a tool and a moment into a reaction
 * through reactionFor(), and play() starts it. update() then counts it down, moves the eyes during
 * a glance, and otherwise adds up idle time until nextToolPoint() and glanceAt() begin a new one.
 * A touch listener that exists from onEnter() to onExit() reports each touch's start to
 * noteTouch().
 */
#include "GUI/Game/HeroineReactions.h"

#include <algorithm>
#include <cmath>

#include "GUI/Form.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/Item/ItemBase.h"
#include "GUI/UIManager.h"
#include "anim/SkeletonAnimation.h"
#include "audio/AudioEngine.h"
#include "input/EventDispatcher.h"
#include "input/EventListener.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

namespace {

// play() times a reaction by the seconds given here and does not ask the skeleton, so they must be
// kept equal to the animation's length.
struct ReactionLook {
  HeroineReaction reaction;
  const char* animation;
  const char* voice;
  float seconds;  // the animation's length
};

constexpr ReactionLook kLooks[] = {
    {HeroineReaction::Happy, "happy", "res/Sound/android/reaction_happy.ogg", 1.0f},
    {HeroineReaction::Delighted, "delighted", "res/Sound/android/reaction_delighted.ogg",
     HeroineReactions::kLongestSeconds},
    {HeroineReaction::Squeeze, "squeeze", "res/Sound/android/reaction_squeeze.ogg", 1.0f},
    {HeroineReaction::Ouch, "ouch", "res/Sound/android/reaction_ouch.ogg", 0.9f},
    {HeroineReaction::Giggle, "giggle", "res/Sound/android/reaction_giggle.ogg", 1.2f},
    {HeroineReaction::Surprised, "surprised", "res/Sound/android/reaction_surprised.ogg", 1.1f},
};

// Null for None, which has no row in the table; callers must check.
const ReactionLook* lookOf(HeroineReaction reaction) {
  for (const ReactionLook& look : kLooks)
    if (look.reaction == reaction) return &look;
  return nullptr;
}

// What a tool does to her while it works: water, steam, air and spray near
// her face make her squeeze her eyes; combs, brushes, sponges and swabs
// tickle; pressing and plucking hurt a little.
struct ToolKind {
  // Both ends belong to the range.
  int first, last;
  HeroineReaction working;
};

// The first matching row wins, and ranges depend on the order of the item type enum: a type
// inserted inside one joins it. Types without a row cause no reaction while working.
constexpr ToolKind kToolKinds[] = {
    {ITEM_TYPE_XIFAYE, ITEM_TYPE_XIFAYE, HeroineReaction::Giggle},         // shampoo massaged in
    {ITEM_TYPE_TOOL_1, ITEM_TYPE_TOOL_1, HeroineReaction::Squeeze},        // shower
    {ITEM_TYPE_HUFASU, ITEM_TYPE_HUFASU, HeroineReaction::Giggle},         // conditioner
    {ITEM_TYPE_TOOL_3, ITEM_TYPE_CHUIFENGJI, HeroineReaction::Squeeze},    // shower, hair dryer
    {ITEM_TYPE_HAIR, ITEM_TYPE_HAIR, HeroineReaction::Giggle},             // hair band, combed back
    {ITEM_TYPE_XIMIANNAI, ITEM_TYPE_XIMIANNAI, HeroineReaction::Squeeze},  // face wash
    {ITEM_TYPE_TOOL_7, ITEM_TYPE_TOOL_7, HeroineReaction::Giggle},         // sponge
    {ITEM_TYPE_ZHENGLIAN, ITEM_TYPE_ZHENGLIAN, HeroineReaction::Squeeze},  // face steamer
    {ITEM_TYPE_QUDOU_10, ITEM_TYPE_QUDOU_10, HeroineReaction::Ouch},       // pimple press
    {ITEM_TYPE_TOOL_12, ITEM_TYPE_TOOL_12, HeroineReaction::Giggle},       // cotton swab
    {ITEM_TYPE_TOOL_16, ITEM_TYPE_TOOL_16, HeroineReaction::Ouch},         // tweezers
    {ITEM_TYPE_TOOL_18, ITEM_TYPE_TOOL_18, HeroineReaction::Ouch},         // blackhead tool
    {ITEM_TYPE_TOOL_22, ITEM_TYPE_TOOL_33, HeroineReaction::Giggle},       // make-up brushes, remover
    {ITEM_TYPE_TOOL_34, ITEM_TYPE_TOOL_34, HeroineReaction::Squeeze},      // perfume spray
};

// The glance: the eyes go to the tool, stay, and come back.
constexpr float kGlanceOut = 0.25f;
constexpr float kGlanceHold = 1.2f;
// 0.25 s out, 1.2 s of rest and 0.25 s back make 1.7 s. A glanceSeconds that has reached this
// value means that no glance is running.
constexpr float kGlanceSeconds = kGlanceOut * 2 + kGlanceHold;

// Searched in this order by nextToolPoint(); the first form with a waiting tool wins.
constexpr WINDOW_ID kPlayForms[] = {WINDOW_SPA, WINDOW_MAKEUP, WINDOW_DRESS, WINDOW_DRESS_BOY};

}  // namespace

std::string wishVoiceFile(int dialogId, int line) {
  return "res/Sound/android/dialog/dialog_" + std::to_string(dialogId) + "_" + std::to_string(line) + ".ogg";
}

HeroineReactions* HeroineReactions::create(EGameRole role, reef::Node* eyeballLeft,
                                           reef::Node* eyeballRight) {
  auto* reactions = new HeroineReactions();
  if (!reactions->initFor(role, eyeballLeft, eyeballRight)) {
    delete reactions;
    return nullptr;
  }
  reactions->autorelease();
  return reactions;
}

bool HeroineReactions::initFor(EGameRole role, reef::Node* eyeballLeft, reef::Node* eyeballRight) {
  if (!Node::init()) return false;
  setName("HeroineReactions");
  eyeballs[0] = eyeballLeft;
  eyeballs[1] = eyeballRight;
  // A role outside ROLE_CUSTOMER_0 to ROLE_CUSTOMER_2 borrows the files of ROLE_CUSTOMER_0.
  const int id = role >= ROLE_CUSTOMER_0 && role <= ROLE_CUSTOMER_2 ? role : ROLE_CUSTOMER_0;
  const std::string base = "res/person/reaction/reaction" + std::to_string(id);
  skeleton = reef::SkeletonAnimation::create(base + ".json", base + ".atlas");
  // A missing skeleton is no failure: voices and glances work without it.
  if (skeleton) {
    skeleton->setName("Heroine_reaction");
    skeleton->setToSetupPose();
    addChild(skeleton);
  }  // else the skeleton's loader has named the file; her face keeps still
  // Without updates a reaction would never end, and play() would refuse to start the same one
  // again.
  scheduleUpdate();
  return true;
}

void HeroineReactions::onEnter() {
  Node::onEnter();
  // A listener still held from an earlier enter is kept, so touches are not counted twice.
  if (touches) return;
  touches = reef::EventListenerTouchOneByOne::create();
  touches->retain();
  touches->onTouchBegan = [this](reef::Touch*, reef::Event*) {
    noteTouch();
    // The touch is not claimed, so that tools and buttons still receive it.
    return false;
  };
  // Before every other listener, so that a touch a tool or button takes still counts.
  reef::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(touches, -1);
}

void HeroineReactions::onExit() {
  // The listener's callback holds a bare pointer to this node, so it must be removed before the
  // node can go. The release matches the retain in onEnter().
  if (touches) {
    reef::Director::instance().getEventDispatcher().removeEventListener(touches);
    touches->release();
    touches = nullptr;
  }
  Node::onExit();
}

HeroineReaction HeroineReactions::reactionFor(int toolType, ToolMoment moment) {
  if (moment == ToolMoment::Removed)
    return toolType == ITEM_TYPE_TIEPIAN_13 || toolType == ITEM_TYPE_TIEPIAN_14 ? HeroineReaction::Ouch
                                                                                : HeroineReaction::None;
  // A hair style or an eye colour chosen surprises her instead (the layer's own reaction).
  const bool chosen = toolType == ITEM_TYPE_REPLACE_20 || toolType == ITEM_TYPE_REPLACE_21;
  // A plain range test that relies on the enum order. The two chosen types lie apart from it, so
  // finishing with them gives no Happy.
  const bool roomTool = toolType >= ITEM_TYPE_XIFAYE && toolType <= ITEM_TYPE_TOOL_34 && !chosen;
  if (moment == ToolMoment::Done) return roomTool ? HeroineReaction::Happy : HeroineReaction::None;
  for (const ToolKind& kind : kToolKinds)
    if (toolType >= kind.first && toolType <= kind.last) return kind.working;
  return HeroineReaction::None;
}

void HeroineReactions::onToolMoment(int toolType, ToolMoment moment) {
  const HeroineReaction reaction = reactionFor(toolType, moment);
  if (reaction == HeroineReaction::None) return;
  if (moment == ToolMoment::Working) {
    // Only the first Working reaction of a touch plays, however often the tool reports. Tools
    // without a reaction return above and leave the flag alone; Done and Removed ignore it.
    if (workedThisTouch) return;
    workedThisTouch = true;
  }
  play(reaction);
}

const char* HeroineReactions::animationName(HeroineReaction reaction) {
  const ReactionLook* look = lookOf(reaction);
  return look ? look->animation : "";
}

std::string HeroineReactions::voiceFile(HeroineReaction reaction) {
  const ReactionLook* look = lookOf(reaction);
  return look ? look->voice : "";
}

void HeroineReactions::play(HeroineReaction reaction, bool withVoice) {
  const ReactionLook* look = lookOf(reaction);
  // A reaction still running is not restarted, but a different one replaces it at once.
  if (!look || reaction == playing) return;
  playing = reaction;
  playingSeconds = look->seconds;
  if (skeleton) skeleton->setAnimation(0, look->animation, false);
  // The rest time holds back only a repeat of the last voice: a second Giggle within kVoiceRest
  // moves her face silently, while an Ouch after a Giggle is heard at once.
  if (withVoice && (reaction != lastVoice || sinceVoice >= kVoiceRest)) {
    reef::AudioEngine::instance().playEffect(look->voice, false, 1.0f, 0.0f, 1.0f);
    lastVoice = reaction;
    sinceVoice = 0;
  }
}

HeroineReaction HeroineReactions::current() const { return playing; }

bool HeroineReactions::isGlancing() const { return glanceSeconds < kGlanceSeconds; }

void HeroineReactions::update(float dt) {
  sinceVoice += dt;
  if (playing != HeroineReaction::None) {
    playingSeconds -= dt;
    if (playingSeconds <= 0) playing = HeroineReaction::None;
  }
  if (isGlancing()) {
    // The cap lets the last step land exactly on 1.7 s, which ends the glance and brings the eyes
    // home.
    glanceSeconds = std::min(glanceSeconds + dt, kGlanceSeconds);
    // Out, hold, back; eased at both ends.
    const float out = std::min(glanceSeconds, kGlanceOut) / kGlanceOut;
    const float back = std::max(0.0f, glanceSeconds - kGlanceOut - kGlanceHold) / kGlanceOut;
    // Share of the full reach: at 0.125 s out is 0.5 and the share about 0.71; during the rest it
    // is 1; at 1.575 s back is 0.5 and the share about 0.29; at 1.7 s it is 0. Positions are set
    // from the home point each time, so no error adds up.
    const float share = std::sin(out * 1.5707964f) * (1 - std::sin(back * 1.5707964f));
    for (int i = 0; i < 2; ++i)
      if (eyeballs[i]) eyeballs[i]->setPosition(eyeballHome[i] + glanceReach[i] * share);
    // Idle time stands still during a glance.
    return;
  }
  idleSeconds += dt;
  if (idleSeconds < kIdleSeconds) return;
  // Reset even if no tool is found, so the next search waits another full kIdleSeconds.
  idleSeconds = 0;
  reef::Vec2 tool;
  if (nextToolPoint(&tool)) glanceAt(tool);
}

// Looks only at direct children of each play form and writes to world only when it returns true.
bool HeroineReactions::nextToolPoint(reef::Vec2* world) {
  const reef::Size window = reef::Director::instance().getWinSize();
  for (WINDOW_ID id : kPlayForms) {
    auto* form = dynamic_cast<GameForm*>(UIManager::instance()->findForm(id));
    if (!form) continue;
    // The leftmost tool on the screen whose work is not done.
    bool found = false;
    for (reef::Node* child : form->getChildren()) {
      auto* tool = dynamic_cast<ItemBase*>(child);
      if (!tool || tool->getItemUse() == ITEM_USE_DONE) continue;
      reef::ui::ImageView* picture = tool->getItemImage();
      if (!picture || !picture->isVisibleInTree()) continue;
      const reef::Size size = picture->getContentSize();
      const reef::Vec2 centre = picture->convertToWorldSpace({size.width / 2, size.height / 2});
      // A tool scrolled so far that its centre is off the window does not count; a centre right on
      // the edge does.
      if (centre.x < 0 || centre.y < 0 || centre.x > window.width || centre.y > window.height) continue;
      if (!found || centre.x < world->x) *world = centre;
      found = true;
    }
    if (found) return true;
  }
  return false;
}

// Must not be called during a glance, because the eyes' present position is taken as their home.
// update() calls it only when none is running.
void HeroineReactions::glanceAt(reef::Vec2 world) {
  for (int i = 0; i < 2; ++i) {
    glanceReach[i] = {};
    if (!eyeballs[i] || !eyeballs[i]->getParent()) continue;
    eyeballHome[i] = eyeballs[i]->getPosition();
    // The target is converted into the parent's space, the one in which the eyeball's position is
    // given.
    const reef::Vec2 toward = eyeballs[i]->getParent()->convertToNodeSpace(world) - eyeballHome[i];
    const float length = std::sqrt(toward.x * toward.x + toward.y * toward.y);
    // Only the direction counts, not the distance: an offset of (30, 40) has length 50 and becomes
    // (0.6, 0.8) times kGlanceReach. A zero length would divide by zero, so the reach then stays
    // zero.
    if (length > 0) glanceReach[i] = toward * (kGlanceReach / length);
  }
  // Setting the clock to zero is what starts the glance; the next update() moves the eyes.
  glanceSeconds = 0;
}
