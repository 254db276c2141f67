// The heroine's reactions over her two expressions: a short animation of her
// eyes, brows and mouth (the customer's "res/person/reaction/reaction<role>"
// skeleton, over her face) with a matching voice line, chosen by the tool
// kind and the moment; and, after 8 s without a touch, a glance at the next
// tool still to use. Only looks and sounds: saves, gold and the rooms' flows
// never depend on it.
//
//   auto* reactions = HeroineReactions::create(role, eyeballLeft, eyeballRight);
//   facePanel->addChild(reactions, HeroineReactions::kOrder);
//   reactions->onToolMoment(ITEM_TYPE_QUDOU_10, ToolMoment::Working);  // "ouch"
#pragma once

#include <string>

#include "Entity/GameTypes.h"
#include "GUI/Game/ToolMoment.h"
#include "base/Math.h"
#include "scene/Node.h"

namespace reef {
class EventListenerTouchOneByOne;
class SkeletonAnimation;
}  // namespace reef

// The customer's wish spoken aloud: the voice line of text 1 ("Dialog1") or
// 2 ("Dialog2") of a dialog record, made at asset-build time.
std::string wishVoiceFile(int dialogId, int line);

enum class HeroineReaction { None, Happy, Delighted, Squeeze, Ouch, Giggle, Surprised };

class HeroineReactions : public reef::Node {
 public:
  // In her face panel over her eyes (added after them at the same order) and
  // under the face's blemishes and make-up (orders from 1) and the closed
  // eyelids (8): what a child put on her face stays in sight, and eyes
  // closed keeps its meaning.
  static constexpr int kOrder = 0;
  static constexpr float kIdleSeconds = 8.0f;
  static constexpr float kLongestSeconds = 1.5f;  // the longest reaction (delighted)
  // The same voice line again within this time stays quiet.
  static constexpr float kVoiceRest = 2.5f;
  static constexpr float kGlanceReach = 5.0f;  // face-panel units the eyes move

  // Autoreleased; without the role's skeleton (one error line) it still
  // glances and speaks, with no face animation.
  static HeroineReactions* create(EGameRole role, reef::Node* eyeballLeft, reef::Node* eyeballRight);

  // The reaction for a tool of that type at that moment (None: no reaction).
  static HeroineReaction reactionFor(int toolType, ToolMoment moment);
  static const char* animationName(HeroineReaction reaction);
  // "res/Sound/android/reaction_<name>.ogg", or "" for None.
  static std::string voiceFile(HeroineReaction reaction);

  // A tool at work reacts once per touch: painting on does not repeat it.
  void onToolMoment(int toolType, ToolMoment moment);
  // Plays the reaction; a reaction already playing is not restarted. The
  // voice is left out when another sound says the same (the wish's laugh).
  void play(HeroineReaction reaction, bool withVoice = true);
  // Any touch of the player: the idle time starts again. While she is on the
  // scene every touch, whoever takes it, counts (a listener that never claims).
  void noteTouch() { idleSeconds = 0, workedThisTouch = false; }

  HeroineReaction current() const;
  reef::SkeletonAnimation* getSkeleton() const { return skeleton; }
  bool isGlancing() const;
  void update(float dt) override;
  void onEnter() override;
  void onExit() override;
  const char* typeName() const override { return "HeroineReactions"; }

 private:
  HeroineReactions() = default;
  bool initFor(EGameRole role, reef::Node* eyeballLeft, reef::Node* eyeballRight);
  // The picture of the first tool still to use that is on the screen, in world space.
  static bool nextToolPoint(reef::Vec2* world);
  void glanceAt(reef::Vec2 world);

  reef::SkeletonAnimation* skeleton = nullptr;
  reef::EventListenerTouchOneByOne* touches = nullptr;  // registered while on the scene
  reef::Node* eyeballs[2] = {nullptr, nullptr};
  reef::Vec2 eyeballHome[2];
  reef::Vec2 glanceReach[2];
  float glanceSeconds = 1e9f;  // past the glance: none runs
  HeroineReaction playing = HeroineReaction::None;
  float playingSeconds = 0;
  float idleSeconds = 0;
  bool workedThisTouch = false;
  HeroineReaction lastVoice = HeroineReaction::None;
  float sinceVoice = kVoiceRest;
};
