/*
 * Passes calls on a plain Form pointer to the character layer behind it, so callers need not
 * include the two layer classes. Apart from layoutRoot, each function casts the form at run time
 * and hands its arguments on unchanged. The heroine and the boy have separate functions, and no
 * state is kept here.
 */
#include "GUI/Game/RoomCharacters.h"

#include "GUI/Game/PersonLayer.h"
#include "GUI/Game/PersonboyLayer.h"

namespace room_characters {

namespace {

// dynamic_cast gives null both for a null form and for one of another class, so callers need a
// single check.
PersonLayer* heroine(Form* form) { return dynamic_cast<PersonLayer*>(form); }
PersonboyLayer* boy(Form* form) { return dynamic_cast<PersonboyLayer*>(form); }

}  // namespace

void setExpression(Form* person, int expression) {
  // The cast checks no range; the caller must pass a value of ERoleExpression.
  if (PersonLayer* layer = heroine(person))
    layer->setPersonExpression(static_cast<ERoleExpression>(expression));
}

void showCheckMark(Form* person, bool show) {
  if (PersonLayer* layer = heroine(person)) layer->isShowDuihao(show);
}

void showRequestBubble(Form* person, bool show) {
  if (PersonLayer* layer = heroine(person)) layer->isShowPaoPao(show);
}

void hideDefaultDress(Form* person) {
  if (PersonLayer* layer = heroine(person)) layer->hideDefaultDress();
}

// Takes effect at once, while moveTo glides there over PersonLayer::kMoveSeconds.
void place(Form* person, reef::Vec2 designPos, float scale) {
  if (PersonLayer* layer = heroine(person)) layer->setPersonPosition(designPos, scale);
}

void moveTo(Form* person, reef::Vec2 designPos, float scale) {
  if (PersonLayer* layer = heroine(person)) layer->MoveToPersonPosition(designPos, scale);
}

void addMonsters(Form* person, EGameRoom room) {
  if (PersonLayer* layer = heroine(person)) layer->addMonstersToPerson(room);
}

void playIdle(Form* person, bool on) {
  if (PersonLayer* layer = heroine(person)) layer->PlayPersonAniAndBlink(on);
}

void showCreatures(Form* person, bool on) {
  PersonLayer* layer = heroine(person);
  if (!layer) return;
  if (on) {
    layer->showFishAnimation();
  } else {
    layer->hideFishAnimation();
  }
}

// No cast here: it returns the root of whichever form it is given.
reef::Node* layoutRoot(Form* person) { return person ? person->getLayoutRoot() : nullptr; }

void placeBoy(Form* form, reef::Vec2 designPos, float scale) {
  // Still in design units; the layer applies the layout scales itself.
  if (PersonboyLayer* layer = boy(form)) layer->setPersonPosition(designPos, scale);
}

void moveBoyTo(Form* form, reef::Vec2 designPos, float scale) {
  if (PersonboyLayer* layer = boy(form)) layer->MoveToPersonPosition(designPos, scale);
}

void addBoyMonsters(Form* form, EGameRoom room) {
  if (PersonboyLayer* layer = boy(form)) layer->addMonstersToPerson(room);
}

}  // namespace room_characters
