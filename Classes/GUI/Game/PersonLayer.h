// The heroine (WINDOW_PERSON): a mermaid girl from "person.csb" who blinks,
// bobs, wears the current customer's looks (RefreshRole), has a skeletal fish
// tail and hair that is a still picture in the spa room and a skeleton
// elsewhere, a request bubble for the customer's wish, the room's blemishes
// on her two panels, and sea creatures that swim past and react to a touch.
//
//   Form* person = UIFactory::instance()->showPersonForm(role);
//   scene->addChild(person, formOrder(WINDOW_PERSON));
//   auto* heroine = static_cast<PersonLayer*>(person);
//   heroine->setPersonPosition({320, 400}, 1.0f);
//   heroine->addMonstersToPerson(ROOM_SPA);  // after the play form is in the scene
//
// "Panel_person" holds the face and upper body (blemishes of AddType 0),
// "Panel_2" the lower body, tail, hair, headwear and dress (the others).
// The tools reach her through PersonToolHooks.
#pragma once

#include <string>

#include "Entity/GameTypes.h"
#include "GUI/Form.h"
#include "GUI/Game/Item/PersonToolHooks.h"
#include "GUI/Game/SeaCreatures.h"
#include "base/Math.h"

namespace reef {
class Event;
class SkeletonAnimation;
class Touch;
namespace ui {
class ActionTimeline;
class ImageView;
class Widget;
}  // namespace ui
}  // namespace reef

class HeroineReactions;

class PersonLayer : public Form, public PersonToolHooks {
 public:
  static constexpr const char* kLayoutFile = "person.csb";
  static constexpr const char* kCombedHair = "res/makeup/makeup_toufa03.png";
  // The Ani record of the brush her hair is combed with (loaded in every room).
  static constexpr int kBrushAnimationRecord = 76;
  // The tag of the bobbing actions of both panels and the blink of the layer.
  static constexpr int kIdleActionTag = 800;
  static constexpr float kBlinkWait = 5.0f;
  static constexpr float kBlinkSeconds = 0.2f;
  static constexpr float kBobHeight = 20.0f;
  static constexpr float kBobSeconds = 2.0f;
  static constexpr float kMoveSeconds = 0.3f;
  static constexpr float kCreatureInterval = 15.0f;

  explicit PersonLayer(EGameRole role);
  // Stops the creatures first.
  ~PersonLayer() override;

  bool init() override;
  reef::Node* getPictureRender() override;

  // Every body picture from the current role record; the hair by room.
  void RefreshRole();
  void setPersonExpression(ERoleExpression expression);
  // Bobbing and a blink every 5.2 s (the first after 5 s), or neither.
  void PlayPersonAniAndBlink(bool on);

  // Design positions (640 x 960) times the layout scales; both panels.
  void setPersonPosition(reef::Vec2 designPos, float scale);
  void MoveToPersonPosition(reef::Vec2 designPos, float scale);

  // The request bubble in "Panel_2": the requested entry's icon and a check
  // mark. Each does nothing while what it changes does not exist.
  void CreatePaoPao(reef::Vec2 pos, float scale);
  void SetPaoPaoPosAndScale(reef::Vec2 pos, float scale);
  void isShowPaoPao(bool show);
  void isShowDuihao(bool show);

  // The room's blemishes onto her panels, handed to the play form's tools.
  void addMonstersToPerson(EGameRoom room);
  void showClearFaceEffect() override;

  void RefreshHair(const std::string& imagePath) override;
  void RefreshDryHair(const std::string& imagePath) override;
  void RefreshHairAni(const std::string& imagePath, const std::string& animationName) override;
  bool getHairShufa() override { return hairShufa; }
  void playChoutoufaAni(bool on) override;
  void RefreshToushi(const std::string& imagePath) override;
  void RefreshEyeBall(const std::string& imagePath) override;
  // The tail of a tail entry (160-163, 196-200); any other id keeps the tail.
  void RefreshYuWeiAni(int subMenuId) override;
  void onToolMoment(int toolType, ToolMoment moment) override;
  // Her reactions over the expressions; none without its node.
  HeroineReactions* getReactions() const { return reactions; }

  // Creatures every 15 s, the first 15 s from now; or none, at once.
  void showFishAnimation();
  void hideFishAnimation();
  // One round of draws: each group of creatures may send one across.
  void showFishAni(float dt = 0);

  // Her own dress goes when an outfit is chosen.
  void hideDefaultDress();

  reef::Node* getnode() override { return m_pRoot; }
  // Touch reactions of the creatures; never claims a touch from what lies below.
  bool onTouchBeginListener(reef::Touch* touch, reef::Event* event);

  EGameRole getRole() const { return role; }
  reef::Vec2 getHomePosition() const { return homePosition; }
  reef::SkeletonAnimation* getTailSkeleton() const { return tailSkeleton; }
  reef::SkeletonAnimation* getHairSkeleton() const { return hairSkeleton; }
  reef::SkeletonAnimation* getCreature(SeaCreature creature) const {
    return creatures[static_cast<int>(creature)].node;
  }
  const char* typeName() const override { return "PersonLayer"; }

 private:
  // The hair skeleton in the customer's skin, over the hair picture.
  void createHairSkeleton(int roleId);
  void replaceTail(const std::string& name);
  reef::SkeletonAnimation* createCreature(SeaCreature creature, reef::Vec2 start, reef::Vec2 target);
  void swimAway(SeaCreature creature, reef::Vec2 target, float seconds);
  void react(SeaCreature creature);
  void removeCreature(SeaCreature creature);

  reef::Node* personPanel = nullptr;  // "Panel_person"
  reef::Node* lowerPanel = nullptr;   // "Panel_2"
  reef::ui::ImageView* eyeballLeft = nullptr;
  reef::ui::ImageView* eyeballRight = nullptr;
  reef::ui::ImageView* eyeWhiteLeft = nullptr;
  reef::ui::ImageView* eyeWhiteRight = nullptr;
  reef::ui::ImageView* upperBody = nullptr;
  reef::ui::ImageView* closedEyeLeft = nullptr;
  reef::ui::ImageView* closedEyeRight = nullptr;
  reef::ui::ImageView* lowerBody = nullptr;
  reef::ui::ImageView* tailPlaceholder = nullptr;
  reef::ui::ImageView* hairImage = nullptr;
  reef::ui::ImageView* headwearImage = nullptr;
  EGameRole role;
  bool hairShufa = false;
  reef::ui::ImageView* bubble = nullptr;
  reef::ui::ImageView* bubbleIcon = nullptr;
  reef::ui::ImageView* checkMark = nullptr;
  reef::ui::ActionTimeline* brushTimeline = nullptr;  // runs on brushNode
  reef::Node* brushNode = nullptr;
  reef::ui::ImageView* hairFadeCopy = nullptr;
  HeroineReactions* reactions = nullptr;  // child of personPanel
  reef::SkeletonAnimation* hairSkeleton = nullptr;
  reef::Vec2 homePosition;
  SeaCreatureSlots creatures;
  reef::SkeletonAnimation* tailSkeleton = nullptr;
  reef::ui::ImageView* defaultDress = nullptr;
};
